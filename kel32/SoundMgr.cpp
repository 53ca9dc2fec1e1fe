/*
 * Keeps an engine's sounds in a map from name to CSound, which it owns, and routes playing, group
 * stops and removal through that map. Adding builds the sound first and hands it to Enter, which
 * files it or deletes it. AddSounds walks a resource folder tree; with enough encoded items it has
 * them decoded in advance, and AddSound collects the results through m_pAhead. With a listener
 * set, Tell records started sounds in m_Sounding and UpdateEffects reports their ends, so ends are
 * noticed only when UpdateEffects is called. A single sound is dropped from m_Sounding and from
 * the objects holding it before it is deleted.
 */
#include "kel32/SoundMgr.h"

#include "kel32/AniMgr.h"
#include "kel32/DamagedItems.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/TreeName.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DSndMgr/DSndMgrStream.h"
#include "kel32/libs/rezmgr/RezDir.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
const uint32_t kRezTypeWav = 0x574156;

// Every item of the tree with its sound name: sub-folders first, then the
// folder's items type by type.
template <class Fn>
void WalkItems(CRezDir* folder, const char* prefix, const char* separator, Fn& fn)
{
    for (CRezDir* sub = folder->GetFirstSubDir(); sub; sub = folder->GetNextSubDir(sub))
    {
        // The full name of a folder is the prefix one level down: with prefix A, separator _ and
        // folder B holding item C, the recursion gets A_B and the item is passed on as A_B_C.
        std::string name = kel::TreeName(prefix, separator, sub->GetDirName());
        WalkItems(sub, name.c_str(), separator, fn);
    }
    for (CRezTyp* typ = folder->GetFirstType(); typ; typ = folder->GetNextType(typ))
        for (CRezItm* item = folder->GetFirstItem(typ); item; item = folder->GetNextItem(item))
            fn(item, kel::TreeName(prefix, separator, item->GetName()));
}

} // namespace

void CSoundMgr::Forget(CSound* sound)
{
    // Animation commands hold their sounds by pointer too.
    if (CAniMgr* anis = m_pKel ? m_pKel->GetAniMgr() : nullptr)
        anis->ForgetSound(sound);
    // The engines sharing this manager share the image manager too.
    CImageMgr* images = m_pKel ? m_pKel->GetImageMgr() : nullptr;
    // Without an image manager there is no list of sharing engines to walk, so just this engine's
    // own dynamics manager is told.
    if (!images)
    {
        if (CDynamicMgr* dynamics = m_pKel ? m_pKel->GetDynamicMgr() : nullptr)
            dynamics->ForgetSound(sound);
        return;
    }
    for (CKel* engine : images->GetUsers())
        if (CDynamicMgr* dynamics = engine->GetDynamicMgr())
            dynamics->ForgetSound(sound);
}

CSoundMgr::CSoundMgr(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_Sounds(10), m_pDevice(nullptr), m_bNoDevice(FALSE),
      m_nNoReplay(0), m_pfnPlayListener(nullptr), m_pPlayListenerUser(nullptr), m_pListener(nullptr)
{
    // The nulls mark free slots: AddSoundFormat takes the first one, and AddSounds and DecodeAhead
    // end their decoder search there.
    for (CSoundDecoderBase*& d : m_apDecoders)
        d = nullptr;
}

CSoundMgr::~CSoundMgr()
{
    // Term may have run before; a second pass finds an empty map and a null device.
    CSoundMgr::Term();
}

BOOL CSoundMgr::Init(int allowNoDevice)
{
    if (!m_pKel)
        return FALSE;
    m_pDevice = m_pKel->GetDirectSoundMgrStreamRez();
    if ((!m_pDevice || !m_pDevice->IsValid()) && !allowNoDevice)
        return FALSE;
    // Set just for a null pointer. The flag makes adds return null and plays return 0 before the
    // map is consulted, and it lets IsValid hold without a device.
    m_bNoDevice = m_pDevice == nullptr;
    CSound::s_nMasterVolume = 100;
    return TRUE;
}

void CSoundMgr::Term()
{
    // The sounds go while the device still exists, because their buffers come from it.
    RemoveAllSounds();
    if (m_pDevice)
    {
        m_pDevice->Term();
        m_pDevice = nullptr;
    }
    CKelObj::Term();
}

// Last step of the AddSound overloads. It takes over the new sound whatever the outcome: a failed
// Init or a null name deletes it and leaves the map alone, so an older sound under that name
// survives a failed replacement.
CSound* CSoundMgr::Enter(CSound* sound, BOOL ok, const char* name)
{
    if (!ok || !name)
    {
        delete sound;
        return nullptr;
    }
    // A sound already under the name would be lost: it goes.
    void* old = nullptr;
    if (m_Sounds.Lookup(name, old))
    {
        // The old pointer must leave m_Sounding and its other holders before the delete, or
        // UpdateEffects would later ask a deleted sound whether it is playing.
        m_Sounding.erase(static_cast<CSound*>(old));
        Forget(static_cast<CSound*>(old));
        delete static_cast<CSound*>(old);
    }
    m_Sounds[name] = sound;
    sound->SetNoReplayTime((DWORD)m_nNoReplay);
    return sound;
}

CSound* CSoundMgr::AddSound(const char* name, WAVEFORMATEX* format, unsigned long bytes,
                            unsigned long caps)
{
    if (m_bNoDevice)
        return nullptr;
    // The id is the number of sounds at this moment, so ids can repeat after removals. Sounds are
    // told apart by name or pointer.
    CSound* sound = new CSound(m_pKel, (DWORD)GetNumSounds(), 0);
    return Enter(sound, sound->Init(format, bytes, caps), name);
}

CSound* CSoundMgr::AddSound(const char* name, const char* path)
{
    if (m_bNoDevice)
        return nullptr;
    CSound* sound = new CSound(m_pKel, (DWORD)GetNumSounds(), 0);
    return Enter(sound, sound->Init(path), name);
}

CSound* CSoundMgr::AddSound(const char* name, CRezItm* item, CSoundDecoderBase* decoder)
{
    if (m_bNoDevice)
        return nullptr;
    CSound* sound = new CSound(m_pKel, (DWORD)GetNumSounds(), 0);
    std::unique_ptr<DecodedSound> pcm = m_pAhead && decoder ? m_pAhead->Take(item) : nullptr;
    // A result counts only when it was made by the decoder being tried now. AddSounds may go on to
    // a second decoder of the same type, while the items were decoded ahead with the first.
    if (pcm && pcm->decoder == decoder)
        return Enter(sound, sound->Init(*pcm), name);
    if (m_bDeferDecoding && decoder && item)
        if (const unsigned char* data = (const unsigned char*)item->Load())
        {
            // InitWaiting may turn the bytes down; the sound then falls through to Init below,
            // which gets the item and the decoder. The item is unloaded in both cases, to balance
            // the Load.
            const BOOL waits = sound->InitWaiting(data, item->GetSize(), decoder);
            item->UnLoad();
            if (waits)
                return Enter(sound, TRUE, name);
        }
    return Enter(sound, sound->Init(item, decoder), name);
}

CSound* CSoundMgr::AddSound(const char* name, CRezItm* item)
{
    return AddSound(name, item, nullptr);
}

CSound* CSoundMgr::AddSound(CRezItm* item)
{
    return item ? AddSound(item->GetName(), item) : nullptr;
}

// A wave item needs no decoder. For other types the first registered decoder of the item's type
// gets the only attempt, whereas AddSounds moves on to later ones when it fails.
CSound* CSoundMgr::AddSoundTryDecoders(const char* name, CRezItm* item)
{
    if (!item || m_bNoDevice)
        return nullptr;
    if (item->GetType() == kRezTypeWav)
        return AddSound(name, item);
    for (CSoundDecoderBase* d : m_apDecoders)
        if (d && d->GetType() == item->GetType())
            return AddSound(name, item, d);
    return nullptr;
}

// Walks the tree once without adding anything, to list what AddSounds is about to decode. A null
// result is no error: AddSounds then decodes each item as it reaches it. Deferred decoding rules
// this out, since it would do early the very work that is meant to wait.
std::unique_ptr<CSoundPrefetch> CSoundMgr::DecodeAhead(CRezDir* folder, const char* prefix,
                                                       const char* separator)
{
    const int workers = CSoundPrefetch::DefaultWorkers();
    if (workers <= 0 || m_bDeferDecoding)
        return nullptr;
    // The items AddSounds will decode, in its order, each with its decoder.
    std::vector<CRezItm*> items;
    std::unordered_map<CRezItm*, CSoundDecoderBase*> decoders;
    auto plan = [&](CRezItm* item, const std::string& name)
    {
        // Waves are added without a decoder and names already entered are skipped by AddSounds, so
        // decoding either ahead would be wasted work.
        if (item->GetType() == kRezTypeWav || ExistSound(name.c_str()))
            return;
        for (CSoundDecoderBase* d : m_apDecoders)
        {
            if (!d)
                break;
            if (d->GetType() == item->GetType())
            {
                items.push_back(item);
                decoders.emplace(item, d);
                return;
            }
        }
    };
    WalkItems(folder, prefix, separator, plan);
    // A few sounds are not worth the threads.
    if (items.size() < 8)
        return nullptr;
    // The decoder map moves into the callback because the local one ends with this method, while
    // the callback is still needed afterwards. From then on the map is only read.
    return std::make_unique<CSoundPrefetch>(
        items, workers,
        [decoders = std::move(decoders)](CRezItm* item, const unsigned char* data, size_t size)
        {
            // Failed memory or a failed decode gives a null result, not an exception. AddSound
            // decodes an item itself whenever it has no usable result for it.
            auto pcm = std::unique_ptr<DecodedSound>(new (std::nothrow) DecodedSound);
            if (pcm && !pcm->Decode(decoders.at(item), data, (unsigned long)size))
                pcm.reset();
            return pcm;
        });
}

int CSoundMgr::AddSounds(CRezDir* folder, const char* prefix, const char* separator)
{
    if (!folder || m_bNoDevice)
        return 0;
    // Decoded ahead once for the whole tree, not again inside it.
    std::unique_ptr<CSoundPrefetch> ahead =
        m_pAhead ? nullptr : DecodeAhead(folder, prefix, separator);
    // Borrowed from ahead, which owns the prefetch. A nested AddSounds finds it set, plans nothing
    // of its own and leaves the clearing to the outer call.
    if (ahead)
        m_pAhead = ahead.get();
    int added = 0;
    auto add = [&](CRezItm* item, const std::string& name)
    {
        if (item->GetType() == kRezTypeWav)
        {
            if (ExistSound(name.c_str()))
                return;
            if (AddSound(name.c_str(), item))
            {
                m_pKel->UpdateLoadProgressFunc(item);
                ++added;
            }
            else
                Kel_ReportDamagedItem(item);
            return;
        }
        // Tells a failed decode from an item passed over because its name exists or no decoder has
        // its type. Only the failed one is reported as damaged.
        bool tried = false;
        for (CSoundDecoderBase* d : m_apDecoders)
        {
            if (!d)
                break;
            // The name is checked again for each decoder: a success stops further attempts, and
            // after a failure the next decoder of the same type gets its turn.
            if (d->GetType() == item->GetType() && !ExistSound(name.c_str()))
            {
                tried = true;
                if (AddSound(name.c_str(), item, d))
                {
                    m_pKel->UpdateLoadProgressFunc(item);
                    ++added;
                }
            }
        }
        if (tried && !ExistSound(name.c_str()))
            Kel_ReportDamagedItem(item);
    };
    WalkItems(folder, prefix, separator, add);
    // Cleared by the call that set it, before ahead is destroyed on return; a later AddSound would
    // otherwise reach a deleted prefetch.
    if (ahead)
        m_pAhead = nullptr;
    return added;
}

CSound* CSoundMgr::GetSound(const char* name) const
{
    void* p = nullptr;
    return name && m_Sounds.Lookup(name, p) ? static_cast<CSound*>(p) : nullptr;
}

CSound* CSoundMgr::GetFirstSound() const
{
    if (m_bNoDevice)
        return nullptr;
    POSITION pos = m_Sounds.GetStartPosition();
    if (!pos)
        return nullptr;
    CString key;
    void* p = nullptr;
    m_Sounds.GetNextAssoc(pos, key, p);
    return static_cast<CSound*>(p);
}

// No position is kept between calls: each one scans from the start for the given sound and takes
// the entry after it, so a full walk costs quadratic time. A sound already removed is not found
// and ends the walk with null, so fetch the next sound before removing the current one.
CSound* CSoundMgr::GetNextSound(CSound* sound) const
{
    if (m_bNoDevice || !sound)
        return nullptr;
    POSITION pos = m_Sounds.GetStartPosition();
    while (pos)
    {
        CString key;
        void* p = nullptr;
        m_Sounds.GetNextAssoc(pos, key, p);
        if (p == sound)
        {
            if (!pos)
                return nullptr;
            m_Sounds.GetNextAssoc(pos, key, p);
            return static_cast<CSound*>(p);
        }
    }
    return nullptr;
}

const char* CSoundMgr::FindName(CSound* sound) const
{
    POSITION pos = m_Sounds.GetStartPosition();
    while (pos)
    {
        CString key;
        void* p = nullptr;
        m_Sounds.GetNextAssoc(pos, key, p);
        if (p == sound)
        {
            const char* own = nullptr;
            // The answer is the key stored in the map, as the local copy dies with the loop body.
            // It stays good only until that entry is removed.
            m_Sounds.LookupKey(key, own);
            return own;
        }
    }
    return nullptr;
}

const char* CSoundMgr::GetSoundName(CSound* sound) const
{
    const char* name = sound ? FindName(sound) : nullptr;
    return name ? name : "";
}

BOOL CSoundMgr::ExistPrefix(const char* text) const
{
    if (!text)
        return FALSE;
    // An empty text has length 0 and matches the first entry, so it asks whether there are any
    // sounds at all.
    size_t n = std::strlen(text);
    POSITION pos = m_Sounds.GetStartPosition();
    while (pos)
    {
        CString key;
        void* p = nullptr;
        m_Sounds.GetNextAssoc(pos, key, p);
        if (std::strncmp(key, text, n) == 0)
            return TRUE;
    }
    return FALSE;
}

int CSoundMgr::PlaySound(const char* name)
{
    // The name goes out before it is looked up, so the listener can receive a null or a name that
    // no sound has.
    if (m_pfnPlayListener)
        m_pfnPlayListener(name, m_pPlayListenerUser);
    CSound* sound = m_bNoDevice ? nullptr : GetSound(name);
    return sound ? sound->Play() : 0;
}

int CSoundMgr::PlaySound(const char* name, int volume, int pan, int frequency, int loop)
{
    if (m_pfnPlayListener)
        m_pfnPlayListener(name, m_pPlayListenerUser);
    CSound* sound = m_bNoDevice ? nullptr : GetSound(name);
    return sound ? sound->Play(volume, pan, frequency, loop) : 0;
}

int CSoundMgr::PlayDirectionalSound(const char* name, int x, int referenceX, int limit,
                                    int panDistance)
{
    CSound* sound = m_bNoDevice ? nullptr : GetSound(name);
    return sound ? sound->PlayDirectional(x, referenceX, limit, panDistance) : 0;
}

// Refused until the engine has a world with a main plane and there is a device; the other overload
// is then called with -1 as referenceX.
int CSoundMgr::PlayDirectionalSound(const char* name, int x, int limit, int panDistance)
{
    CWorldMgr* world = m_pKel ? m_pKel->GetWorldMgr() : nullptr;
    if (!world || !world->GetMainPlane() || !m_pDevice)
        return 0;
    return PlayDirectionalSound(name, x, -1, limit, panDistance);
}

void CSoundMgr::SetListener(CSoundListener* listener)
{
    m_pListener = listener;
    // Tracking starts afresh, so a sound started under the former listener gives the new one no
    // End unless it is started again.
    m_Sounding.clear();
}

void CSoundMgr::Tell(CSound* sound, SoundEvent::Kind kind, int volume, int pan, int loop, int ms,
                     int stopAtEnd)
{
    if (!m_pListener || !sound)
        return;
    // The set holds a sound once however many times it was started, so overlapping starts lead to
    // one End, when no instance plays any more. Stop and Unload take the sound out, which keeps
    // UpdateEffects from reporting an End as well.
    if (kind == SoundEvent::Start)
        m_Sounding.insert(sound);
    else if (kind == SoundEvent::Stop || kind == SoundEvent::Unload)
        m_Sounding.erase(sound);
    const char* name = FindName(sound);
    SoundEvent e = {kind, name ? name : "", volume, pan, loop, ms, stopAtEnd};
    m_pListener->OnSoundEvent(e);
}

BOOL CSoundMgr::RemoveSound(const char* name)
{
    CSound* sound = GetSound(name);
    if (!sound)
        return FALSE;
    // Told while the sound is still in the map, because Tell looks its name up there; after
    // RemoveKey the event would carry an empty name.
    Tell(sound, SoundEvent::Unload, 0, 0, 0, 0, 0);
    m_Sounds.RemoveKey(name);
    Forget(sound);
    delete sound;
    return TRUE;
}

void CSoundMgr::RemoveSound(CSound* sound)
{
    const char* name = sound ? FindName(sound) : nullptr;
    if (!name)
        return;
    Tell(sound, SoundEvent::Unload, 0, 0, 0, 0, 0);
    // The copy is needed because name points at the key inside the map entry that RemoveKey
    // destroys.
    CString key(name);
    m_Sounds.RemoveKey(key);
    Forget(sound);
    delete sound;
}

void CSoundMgr::RemoveAllSounds()
{
    m_Sounding.clear();
    // Null stands for all sounds, so one call before the deletes replaces a call for each sound.
    if (m_Sounds.GetCount() > 0)
        Forget(nullptr);
    POSITION pos = m_Sounds.GetStartPosition();
    while (pos)
    {
        CString key;
        void* p = nullptr;
        m_Sounds.GetNextAssoc(pos, key, p);
        delete static_cast<CSound*>(p);
    }
    m_Sounds.RemoveAll();
}

int CSoundMgr::RemoveSounds(const char* prefix, const char* separator)
{
    // With prefix A and separator _ the start is A_, which matches A_B but not AB. If both are
    // null or empty, the start has length 0 and every sound is removed.
    std::string start = std::string(prefix ? prefix : "") + (separator ? separator : "");
    int removed = 0;
    POSITION pos = m_Sounds.GetStartPosition();
    while (pos)
    {
        CString key;
        void* p = nullptr;
        // This moves pos on to the following entry, so the current one can be removed without
        // losing the place.
        m_Sounds.GetNextAssoc(pos, key, p);
        if (std::strncmp(key, start.c_str(), start.size()) == 0)
        {
            Tell(static_cast<CSound*>(p), SoundEvent::Unload, 0, 0, 0, 0, 0);
            m_Sounds.RemoveKey(key);
            Forget(static_cast<CSound*>(p));
            delete static_cast<CSound*>(p);
            ++removed;
        }
    }
    return removed;
}

// Filling from the front leaves no gaps, which the loops that stop at the first null slot depend
// on. The order of registration is also the order in which decoders of one type are tried.
BOOL CSoundMgr::AddSoundFormat(CSoundDecoderBase* decoder)
{
    for (int i = 0; i < MAX_DECODERS; ++i)
        if (!m_apDecoders[i])
        {
            m_apDecoders[i] = decoder;
            if (i + 1 < MAX_DECODERS)
                m_apDecoders[i + 1] = nullptr;
            return TRUE;
        }
    return FALSE;
}

BOOL CSoundMgr::SetTypeFlags(const char* name, DWORD flags)
{
    CSound* sound = GetSound(name);
    if (!sound)
        return FALSE;
    sound->SetTypeFlags(flags);
    return TRUE;
}

int CSoundMgr::ForType(DWORD bits, BOOL except, BOOL stop, int volume)
{
    if (!m_pDevice || bits == 0 || !m_pDevice->GetBufList()->GetFirst())
        return 0;
    if (GetNumSounds() == 0)
        return 0;
    for (CSound* sound = GetFirstSound(); sound; sound = GetNextSound(sound))
    {
        // Reduced to 0 or 1 so that it can be compared with except. For a sound that has the bits
        // shares is 1: it is handled when except is FALSE and skipped when it is TRUE; a sound
        // without them is treated the other way round.
        BOOL shares = sound->IsTypeFlagsSet(bits) != 0;
        CDirectSoundBuffer* buffer = sound->GetBuffer();
        if (shares == except || !buffer)
            continue;
        for (CInstBufItem* it = buffer->GetInstList()->GetFirst(); it; it = it->Next())
        {
            CDirectSoundBufferInst* inst = it->GetInst();
            if (stop)
                inst->Stop();
            else
                inst->SetVolume(volume);
        }
    }
    // Means there were sounds to go through, not that one of them matched.
    return 1;
}

int CSoundMgr::StopSoundsForType(DWORD bits)
{
    return ForType(bits, FALSE, TRUE, 0);
}

int CSoundMgr::StopSoundsExceptType(DWORD bits)
{
    return ForType(bits, TRUE, TRUE, 0);
}

int CSoundMgr::SetVolumeForType(DWORD bits, int volume)
{
    return ForType(bits, FALSE, FALSE, volume);
}

int CSoundMgr::SetPrimaryBufferFormat(CSound* sound, int makeStereo, int loop)
{
    // MakeBuffer comes first because a sound waiting to be decoded may have no buffer yet, and the
    // format is read from the buffer.
    if (!sound || !m_pDevice || !sound->MakeBuffer())
        return 0;
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    unsigned long written = 0;
    if (!sound->GetBuffer()->GetFormat(&format, 18, &written))
        return 0;
    // The three fields have to change together to stay consistent: 16-bit mono at 22050 Hz has
    // block size 2 and 44100 bytes a second, and becomes 2 channels, block size 4 and 88200.
    if (makeStereo && format.nChannels == 1)
    {
        format.nChannels = 2;
        format.nBlockAlign *= 2;
        format.nAvgBytesPerSec *= 2;
    }
    int ok = m_pDevice->SetPrimaryBufferFormat(&format);
    if (ok && loop)
        ok = m_pDevice->LoopPrimaryBuffer();
    return ok ? 1 : 0;
}

int CSoundMgr::SetPrimaryBufferFormat(int makeStereo, int loop)
{
    // Uses whichever sound the map yields first, which need not be the first one added. An empty
    // map gives null and the answer 0.
    return SetPrimaryBufferFormat(GetFirstSound(), makeStereo, loop);
}

BOOL CSoundMgr::SetPrimaryBufferVolume(int volume)
{
    return m_pDevice ? m_pDevice->SetPrimaryBufferVolume(volume) : FALSE;
}

int CSoundMgr::GetPrimaryBufferVolume()
{
    return m_pDevice ? m_pDevice->GetPrimaryBufferVolume() : 0;
}

int CSoundMgr::UpdateEffects()
{
    int r = m_pDevice ? m_pDevice->UpdateEffects((unsigned int)-1) : 0;
    if (m_pListener && !m_Sounding.empty())
    {
        // Ended sounds are collected first, since erasing from the set during the loop would
        // invalidate its iterator.
        std::vector<CSound*> ended;
        for (CSound* s : m_Sounding)
            if (!s->IsAnyPlaying())
                ended.push_back(s);
        for (CSound* s : ended)
        {
            // Erased before the listener is told, so that a listener starting the sound again from
            // the event gets it tracked anew.
            m_Sounding.erase(s);
            Tell(s, SoundEvent::End, 0, 0, 0, 0, 0);
        }
    }
    return r;
}

void CSoundMgr::StopAll()
{
    if (m_pDevice)
        m_pDevice->StopAll();
}

unsigned long CSoundMgr::GetSoundMemory(const char* prefix) const
{
    if (m_bNoDevice)
        return 0;
    // A null or empty prefix totals everything. With A_x using 1000 bytes and B_x using 500,
    // prefix A gives 1000 and null gives 1500.
    size_t n = prefix ? std::strlen(prefix) : 0;
    unsigned long total = 0;
    POSITION pos = m_Sounds.GetStartPosition();
    while (pos)
    {
        CString key;
        void* p = nullptr;
        m_Sounds.GetNextAssoc(pos, key, p);
        if (n == 0 || std::strncmp(key, prefix, n) == 0)
            total += static_cast<CSound*>(p)->GetBufferSize();
    }
    return total;
}
