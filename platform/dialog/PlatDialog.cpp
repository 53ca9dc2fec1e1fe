/*
 * Runs modal dialogs drawn with SDL and FreeType, or plays them from a script when no display
 * exists. Layouts registered by name are looked up to create a dialog, which keeps its own text,
 * value, enabled and visible state per control; the accessor functions reach that state by control
 * index. With a window, the modal loop redraws, waits for an event and turns clicks and keys into
 * hits; without one, it feeds scripted steps through the same hit code. Either way the caller's
 * hit callback decides when the dialog ends, unless the script runs out or a close or quit event
 * comes first.
 */
#include "platform/dialog/PlatDialog.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/PlatAlert.h"
#include "platform/window/PlatInput.h"

namespace plat
{

namespace
{

// Tried in order until one opens. With none, text is left out and has width 0, but the dialog
// still opens and takes clicks.
const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
const int kFontPixels = 13;

// The map is built on the first call, so a layout registered from another file's static
// constructor finds it ready.
std::map<std::string, const DialogLayout*>& Layouts()
{
    static std::map<std::string, const DialogLayout*> s_layouts;
    return s_layouts;
}

// Used up by the next windowless RunDialogModal, which takes the whole list.
std::vector<DialogScriptStep> s_headlessScript;
// Set while a windowed modal loop runs, null otherwise; atomic, so another thread can read the
// pointer.
std::atomic<DialogWindow*> s_running{nullptr};

// Packs four characters with the first in the highest byte: '1', '1', '1', '1' gives 0x31313131.
uint32_t Sig(char a, char b, char c, char d)
{
    return (uint32_t)(unsigned char)a << 24 | (uint32_t)(unsigned char)b << 16 |
           (uint32_t)(unsigned char)c << 8 | (uint32_t)(unsigned char)d;
}

// The next code point of UTF-8 text (bytes that do not decode stand for themselves).
uint32_t NextChar(const char*& p)
{
    unsigned char c = (unsigned char)*p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The lead byte keeps its payload bits and each following byte adds six: C3 A9 starts as 3,
    // then 3 << 6 | 0x29 gives 0xE9.
    uint32_t cp = extra == 3 ? c & 7 : extra == 2 ? c & 15 : extra == 1 ? c & 31 : c;
    for (int i = 0; i < extra; ++i)
    {
        // The closing zero of the string fails this test too, so a sequence cut short does not
        // read past the end.
        if (((unsigned char)*p & 0xC0) != 0x80)
            return c;
        cp = cp << 6 | ((unsigned char)*p++ & 0x3F);
    }
    return cp;
}

} // namespace

// The changing side of one control. ctl points into the registered layout, which is not copied and
// must outlive the dialog.
struct DialogControlState
{
    const DialogControlLayout* ctl;
    std::string text;
    // Check boxes and radios hold 0 for off and 1 for on; a 2 is drawn as a bar instead of a
    // square. A list with nothing chosen holds -1.
    int value; // lists: the selected entry
    bool enabled;
    bool visible = true;
    std::vector<DialogListItem> items;
};

// One dialog and the SDL and FreeType handles it owns. A null window means it runs headless.
// Control indexes are positions in controls, which keeps the layout's order and does not grow
// after creation.
class DialogWindow
{
public:
    const DialogLayout* layout = nullptr;
    std::string title;
    std::vector<DialogControlState> controls;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    int pressed = -1; // control index under a pressed button
    int focus = -1;   // text field with the keyboard focus

    // Releases the face before its library and the renderer before its window, since each depends
    // on the other. The null checks also cover a dialog whose Open stopped half way.
    ~DialogWindow()
    {
        if (face)
            FT_Done_Face(face);
        if (ft)
            FT_Done_FreeType(ft);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }

    // Makes the window hidden; RunDialogModal shows it. On failure, whatever was already made
    // stays in the members for the destructor to free. A missing font is not a failure.
    bool Open()
    {
        // The video driver stays for the rest of the run (the game window
        // follows), so its libraries are not unloaded and loaded again.
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  layout->width, layout->height, SDL_WINDOW_HIDDEN);
        if (!window)
            return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer)
            return false;
        if (FT_Init_FreeType(&ft) == 0)
        {
            for (const char* path : kFontPaths)
            {
                if (FT_New_Face(ft, path, 0, &face) == 0)
                    break;
                // Drawing and the destructor both test face, so a failed load must leave it null.
                face = nullptr;
            }
            if (face)
                FT_Set_Pixel_Sizes(face, 0, kFontPixels);
        }
        return true;
    }

    // One line of text with its top left at (x, y); returns its width.
    int DrawText(int x, int y, const std::string& text, SDL_Color colour)
    {
        if (!face)
            return 0;
        // FreeType metrics count in 1/64 pixel, so the shift gives whole pixels: 832 >> 6 is 13.
        int baseline = y + (int)(face->size->metrics.ascender >> 6);
        int pen = x;
        for (const char* p = text.c_str(); *p;)
        {
            uint32_t cp = NextChar(p);
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0)
                continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row)
            {
                for (unsigned col = 0; col < bm.width; ++col)
                {
                    unsigned char a = bm.buffer[row * bm.pitch + col];
                    if (!a)
                        continue;
                    // The glyph's coverage becomes the alpha of the point, which smooths edges
                    // only because Draw has switched blending on.
                    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, a);
                    SDL_RenderDrawPoint(renderer, pen + g->bitmap_left + (int)col,
                                        baseline - g->bitmap_top + (int)row);
                }
            }
            pen += (int)(g->advance.x >> 6);
        }
        return pen - x;
    }

    // Repaints the whole window from the control states, so the setters need not ask for a redraw:
    // a change shows at the modal loop's next turn.
    void Draw()
    {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 236, 236, 236, 255);
        SDL_RenderClear(renderer);
        const SDL_Color ink = {0, 0, 0, 255};
        const SDL_Color dim = {140, 140, 140, 255};
        for (size_t i = 0; i < controls.size(); ++i)
        {
            const DialogControlState& c = controls[i];
            const DialogControlLayout& s = *c.ctl;
            if (!c.visible)
                continue;
            SDL_Color colour = c.enabled ? ink : dim;
            // Centres the line by the nominal font height and lifts it 2 pixels: a control 20 high
            // puts text at (20 - 13) / 2 - 2 = 1 below its top.
            int textY = s.y + (s.height - kFontPixels) / 2 - 2;
            SDL_Rect r = {s.x, s.y, s.width, s.height};
            switch (s.kind)
            {
            case kDialogLabel: DrawText(s.x, textY, c.text, colour); break;
            case kDialogButton:
            {
                bool down = (int)i == pressed;
                SDL_SetRenderDrawColor(renderer, down ? 180 : 250, down ? 180 : 250,
                                       down ? 180 : 250, 255);
                SDL_RenderFillRect(renderer, &r);
                SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
                SDL_RenderDrawRect(renderer, &r);
                int w = DrawTextWidth(c.text);
                DrawText(s.x + (s.width - w) / 2, textY, c.text, colour);
                break;
            }
            case kDialogCheckBox:
            case kDialogRadio:
            {
                int box = 12;
                SDL_Rect b = {s.x, s.y + (s.height - box) / 2, box, box};
                SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
                SDL_RenderFillRect(renderer, &b);
                SDL_SetRenderDrawColor(renderer, 60, 60, 60, 255);
                SDL_RenderDrawRect(renderer, &b);
                if (c.value)
                {
                    // Inside the 12 pixel box, value 2 gives a bar 6 wide and 2 high, 5 down;
                    // other nonzero values give a 6 by 6 square, 3 in from each side.
                    SDL_Rect m = {b.x + 3, b.y + (c.value == 2 ? 5 : 3), 6, c.value == 2 ? 2 : 6};
                    SDL_RenderFillRect(renderer, &m);
                }
                DrawText(s.x + box + 6, textY, c.text, colour);
                break;
            }
            case kDialogList:
            {
                SDL_SetRenderDrawColor(renderer, 250, 250, 250, 255);
                SDL_RenderFillRect(renderer, &r);
                SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
                SDL_RenderDrawRect(renderer, &r);
                // SetDialogControlValue stores any number, so the index is checked here; one out
                // of range draws an empty list box.
                bool sel = c.value >= 0 && c.value < (int)c.items.size();
                DrawText(s.x + 4, textY, sel ? c.items[c.value].text : std::string(), colour);
                DrawText(s.x + s.width - 12, textY, "v", colour);
                break;
            }
            case kDialogTextField:
                SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
                SDL_RenderFillRect(renderer, &r);
                SDL_SetRenderDrawColor(renderer, (int)i == focus ? 40 : 120,
                                       (int)i == focus ? 90 : 120, (int)i == focus ? 200 : 120,
                                       255);
                SDL_RenderDrawRect(renderer, &r);
                DrawText(s.x + 4, textY, c.text, colour);
                break;
            }
        }
        SDL_RenderPresent(renderer);
    }

    // Adds up the same advances as DrawText without rendering glyphs, so a button can place its
    // text before drawing it. The two must skip and count characters alike, or labels drift off
    // centre.
    int DrawTextWidth(const std::string& text)
    {
        if (!face)
            return 0;
        int w = 0;
        for (const char* p = text.c_str(); *p;)
        {
            uint32_t cp = NextChar(p);
            if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0)
                w += (int)(face->glyph->advance.x >> 6);
        }
        return w;
    }

    // The first enabled, visible control under the point, or -1; labels do not count. Right and
    // bottom edges lie outside: x 10 with width 20 covers 10 to 29.
    int ControlAt(int x, int y) const
    {
        for (size_t i = 0; i < controls.size(); ++i)
        {
            const DialogControlLayout& s = *controls[i].ctl;
            if (s.kind != kDialogLabel && controls[i].enabled && controls[i].visible && x >= s.x &&
                x < s.x + s.width && y >= s.y && y < s.y + s.height)
                return (int)i;
        }
        return -1;
    }

    // A scripted entry: a field's text, or a list's entry by value.
    void Set(int index, const std::string& text)
    {
        // Hidden controls refuse scripted text as they refuse hits, but a disabled one still takes
        // it. An index of -1 from a failed lookup ends here.
        if (index < 0 || index >= (int)controls.size() || !controls[index].visible)
            return;
        DialogControlState& c = controls[index];
        if (c.ctl->kind != kDialogList)
        {
            c.text = text;
            return;
        }
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        // The text must be a whole number: "12x" leaves the selection as it was. Empty text is
        // tested apart, because strtol would read it as a clean 0.
        if (!text.empty() && end && !*end)
            SelectDialogListValue(this, index, (int)v);
    }

    // A hit: what a click changes, then the hit itself. True ends the loop.
    bool Hit(int index, DialogHitFn onHit, void* context)
    {
        // Callers pass the result of FindDialogControl straight in, so -1 for an unknown control
        // has to be harmless.
        if (index < 0 || index >= (int)controls.size() || !controls[index].enabled ||
            !controls[index].visible)
            return false;
        DialogControlState& c = controls[index];
        int part = 0;
        switch (c.ctl->kind)
        {
        case kDialogCheckBox:
            // Any nonzero state, 2 included, goes to 0, so a click never produces the bar.
            c.value = c.value ? 0 : 1;
            part = kDialogPartCheckBox;
            break;
        case kDialogRadio:
            // Clears the radios of the same group, this one included, before setting it, so one
            // stays on. Radios of other groups keep their state.
            for (DialogControlState& o : controls)
                if (o.ctl->kind == kDialogRadio && o.ctl->group == c.ctl->group)
                    o.value = 0;
            c.value = 1;
            part = kDialogPartCheckBox;
            break;
        // Text fields and lists handle the click themselves: the callback is not told and the
        // dialog goes on.
        case kDialogTextField: focus = index; return false;
        case kDialogList:
            // A click steps to the next entry instead of opening a menu. With 3 entries, 2 wraps
            // to 0, and -1 (nothing chosen) also goes to 0.
            if (!c.items.empty())
                c.value = (c.value + 1) % (int)c.items.size();
            return false;
        case kDialogButton: part = kDialogPartButton; break;
        default: return false;
        }
        // The new value is already stored, so the callback can read it. Without a callback no hit
        // can end the dialog.
        return onHit && onHit(context, c.ctl->id, part);
    }
};

// Keeps the pointer, not a copy, so the layout must stay alive while it can be looked up or a
// dialog uses it. A second layout of the same name replaces the first for later dialogs.
void RegisterDialogLayout(const DialogLayout* layout)
{
    if (layout && layout->name)
        Layouts()[layout->name] = layout;
}

const DialogLayout* FindDialogLayout(const char* name)
{
    if (!name)
        return nullptr;
    auto it = Layouts().find(name);
    return it == Layouts().end() ? nullptr : it->second;
}

// Returns null for an unknown name, or when a display exists but the window cannot be opened. With
// no display it still returns a dialog, without a window. The caller frees it with
// DestroyDialogWindow.
DialogWindow* CreateDialogWindow(const char* name)
{
    const DialogLayout* layout = FindDialogLayout(name);
    if (!layout)
        return nullptr;
    DialogWindow* d = new DialogWindow;
    d->layout = layout;
    d->title = layout->title ? layout->title : "";
    for (int i = 0; i < layout->count; ++i)
    {
        const DialogControlLayout& s = layout->controls[i];
        // Lists start at -1, nothing chosen; other kinds start at 0. The values follow the member
        // order of DialogControlState, so reordering its members breaks this.
        d->controls.push_back(
            {&s, s.text ? s.text : "", s.kind == kDialogList ? -1 : 0, true, true, {}});
        // The first text field in layout order takes the keyboard at the start.
        if (s.kind == kDialogTextField && d->focus < 0)
            d->focus = i;
    }
    if (HasDisplay() && !d->Open())
    {
        delete d;
        return nullptr;
    }
    return d;
}

void DestroyDialogWindow(DialogWindow* dialog)
{
    delete dialog;
}

// True as soon as the dialog has a window, even while that window is still hidden; false for null
// and for a headless dialog.
bool IsDialogShown(const DialogWindow* dialog)
{
    return dialog && dialog->window;
}

// Both id and signature must match, so controls that share an id can be told apart. Returns an
// index, or -1 for no match or a null dialog.
int FindDialogControlWithSig(const DialogWindow* dialog, int id, uint32_t signature)
{
    if (!dialog)
        return -1;
    for (size_t i = 0; i < dialog->controls.size(); ++i)
    {
        const DialogControlLayout& s = *dialog->controls[i].ctl;
        if (s.id == id && s.signature == signature)
            return (int)i;
    }
    return -1;
}

// Looks for the id under signature 0 first, then '1111', '2222' and '3333'. If one id exists under
// 0 and '2222', the 0 wins even when it stands later in the layout. A control with another
// signature is found only through FindDialogControlWithSig.
int FindDialogControl(const DialogWindow* dialog, int id)
{
    const uint32_t sigs[] = {0, Sig('1', '1', '1', '1'), Sig('2', '2', '2', '2'),
                             Sig('3', '3', '3', '3')};
    for (uint32_t sig : sigs)
    {
        int i = FindDialogControlWithSig(dialog, id, sig);
        if (i >= 0)
            return i;
    }
    return -1;
}

int GetDialogControlCount(const DialogWindow* dialog)
{
    return dialog ? (int)dialog->controls.size() : 0;
}

// The text, value, enabled and visible accessors and ListOf use this as their check: null means a
// null dialog or an index out of range, and they then touch nothing.
const DialogControlLayout* GetDialogControlLayout(const DialogWindow* dialog, int index)
{
    if (!dialog || index < 0 || index >= (int)dialog->controls.size())
        return nullptr;
    return dialog->controls[index].ctl;
}

// On failure *out keeps what it had.
bool GetDialogControlText(const DialogWindow* dialog, int index, std::string* out)
{
    if (!GetDialogControlLayout(dialog, index) || !out)
        return false;
    *out = dialog->controls[index].text;
    return true;
}

bool SetDialogControlText(DialogWindow* dialog, int index, const char* text)
{
    if (!GetDialogControlLayout(dialog, index))
        return false;
    dialog->controls[index].text = text ? text : "";
    return true;
}

// A bad index also gives 0, the same as a control that is off.
int GetDialogControlValue(const DialogWindow* dialog, int index)
{
    if (!GetDialogControlLayout(dialog, index))
        return 0;
    return dialog->controls[index].value;
}

// Stores the value as it is: no range check, no clearing of other radios in the group, no
// callback. For a list it is the entry's index, not the entry's value.
bool SetDialogControlValue(DialogWindow* dialog, int index, int value)
{
    if (!GetDialogControlLayout(dialog, index))
        return false;
    dialog->controls[index].value = value;
    return true;
}

// A disabled control is drawn grey, and both ControlAt and Hit pass over it.
bool SetDialogControlEnabled(DialogWindow* dialog, int index, bool enabled)
{
    if (!GetDialogControlLayout(dialog, index))
        return false;
    dialog->controls[index].enabled = enabled;
    return true;
}

bool SetDialogControlVisible(DialogWindow* dialog, int index, bool visible)
{
    if (!GetDialogControlLayout(dialog, index))
        return false;
    dialog->controls[index].visible = visible;
    // Without this, typing would go on changing a field that can no longer be seen. Showing the
    // field again does not give the focus back; a click does.
    if (!visible && dialog->focus == index)
        dialog->focus = -1;
    return true;
}

bool IsDialogControlVisible(const DialogWindow* dialog, int index)
{
    return GetDialogControlLayout(dialog, index) && dialog->controls[index].visible;
}

namespace
{

// The state of a list control, or null for a bad index or another kind. The cast lets const
// getters and setters share it, so a function taking a const dialog must only read through the
// result.
DialogControlState* ListOf(const DialogWindow* dialog, int index)
{
    const DialogControlLayout* s = GetDialogControlLayout(dialog, index);
    return s && s->kind == kDialogList ? const_cast<DialogControlState*>(&dialog->controls[index])
                                       : nullptr;
}

} // namespace

bool SetDialogListItems(DialogWindow* dialog, int index, const std::vector<DialogListItem>& items,
                        int selected)
{
    DialogControlState* c = ListOf(dialog, index);
    if (!c)
        return false;
    c->items = items;
    // A selection outside the new items becomes -1: with 3 items, 0 to 2 are kept and 3 is not.
    c->value = selected >= 0 && selected < (int)items.size() ? selected : -1;
    return true;
}

bool GetDialogListItems(const DialogWindow* dialog, int index, std::vector<DialogListItem>* items)
{
    DialogControlState* c = ListOf(dialog, index);
    if (!c || !items)
        return false;
    *items = c->items;
    return true;
}

// Gives the entry's position, not its value; -1 covers nothing chosen, a bad index and a control
// that is not a list.
int GetDialogListSelection(const DialogWindow* dialog, int index)
{
    DialogControlState* c = ListOf(dialog, index);
    return c ? c->value : -1;
}

// Selects the first entry carrying this value. With no match the old selection stays.
bool SelectDialogListValue(DialogWindow* dialog, int index, int value)
{
    DialogControlState* c = ListOf(dialog, index);
    // A null c stops the loop before its first turn, so a control that is not a list gives false.
    for (size_t i = 0; c && i < c->items.size(); ++i)
    {
        if (c->items[i].value == value)
        {
            c->value = (int)i;
            return true;
        }
    }
    return false;
}

bool GetDialogTitle(const DialogWindow* dialog, std::string* out)
{
    if (!dialog || !out)
        return false;
    *out = dialog->title;
    return true;
}

bool SetDialogTitle(DialogWindow* dialog, const char* title)
{
    if (!dialog)
        return false;
    dialog->title = title ? title : "";
    if (dialog->window)
        SDL_SetWindowTitle(dialog->window, dialog->title.c_str());
    return true;
}

// Null while no windowed dialog runs; a headless run does not set it.
DialogWindow* GetRunningDialog()
{
    return s_running.load();
}

// Replaces any steps still waiting for a headless dialog.
void SetHeadlessDialogScript(const std::vector<DialogScriptStep>& steps)
{
    s_headlessScript = steps;
}

void SetHeadlessDialogHits(const std::vector<int>& ids)
{
    s_headlessScript.clear();
    for (int id : ids)
        s_headlessScript.push_back({id, false});
}

// Reads steps split by semicolons or newlines: "hit 5; set 7 a b; ok" gives a hit on 5, the text
// "a b" for 7 and a hit on 1. On an error *steps stays untouched, because the result is swapped in
// at the very end.
bool ParseDialogScript(const std::string& text, std::vector<DialogScriptStep>* steps,
                       std::string* error)
{
    std::vector<DialogScriptStep> out;
    size_t start = 0;
    // Blank steps are skipped but still counted, so an error number matches the position in the
    // text. The last step moves start past the size, which ends the loop; empty text gives no
    // steps and true.
    for (int number = 1; start <= text.size(); number++)
    {
        size_t end = text.find_first_of(";\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string step = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> words;
        size_t p = 0;
        for (;;)
        {
            // After the last word p is npos, and searching from there finds nothing, which ends
            // the loop.
            p = step.find_first_not_of(" \t\r", p);
            if (p == std::string::npos)
                break;
            size_t q = step.find_first_of(" \t\r", p);
            words.push_back(step.substr(p, q == std::string::npos ? std::string::npos : q - p));
            p = q;
        }
        if (words.empty())
            continue;
        auto fail = [&](const char* why)
        {
            if (error)
                *error = "step " + std::to_string(number) + ": " + why;
            return false;
        };
        long id = 0;
        if (words.size() >= 2)
        {
            char* idEnd = nullptr;
            id = std::strtol(words[1].c_str(), &idEnd, 10);
            // Numbers too big for strtol come back as its limit and fail here as well.
            if (!*idEnd && (id < -1000000 || id > 1000000))
                return fail("control id out of range");
            // Marks a second word that is not a number. The value lies outside the accepted range,
            // so no real id can equal it; "hit 12x" then fails with the general message.
            if (*idEnd)
                id = 0x7FFFFFFF;
        }
        if ((words[0] == "ok" || words[0] == "cancel") && words.size() == 1)
            out.push_back({words[0] == "ok" ? 1 : 2, false});
        else if (words[0] == "hit" && words.size() == 2 && id != 0x7FFFFFFF)
            out.push_back({(int)id, false});
        else if (words[0] == "set" && words.size() >= 2 && id != 0x7FFFFFFF)
        {
            DialogScriptStep s{(int)id, false};
            s.set = true;
            // Words are joined with single spaces, so runs of blanks inside the text shrink to
            // one. "set 7" alone gives empty text, which clears a field.
            for (size_t i = 2; i < words.size(); ++i)
                s.text += (i > 2 ? " " : "") + words[i];
            out.push_back(s);
        }
        else
            return fail("expected hit ID, set ID TEXT, ok or cancel");
    }
    if (steps)
        steps->swap(out);
    return true;
}

// Queues a press and a release at the control's centre, which the modal loop treats like a user's
// click. True means the events were queued, not that the control took them: a hidden or disabled
// one ignores them.
bool PostDialogClick(DialogWindow* dialog, int id)
{
    int index = FindDialogControl(dialog, id);
    // A null dialog already gave -1 above, so the window test does not touch a null pointer.
    if (index < 0 || !dialog->window)
        return false;
    const DialogControlLayout& s = *dialog->controls[index].ctl;
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.button.windowID = SDL_GetWindowID(dialog->window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = s.x + s.width / 2;
    e.button.y = s.y + s.height / 2;
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    if (SDL_PushEvent(&e) < 0)
        return false;
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    return SDL_PushEvent(&e) >= 0;
}

// Queues a key press and release for a Mac key code. No text input event goes with them, so
// letters do not reach a text field, while Backspace, Return, Escape and command keys work.
bool PostDialogKey(DialogWindow* dialog, int macKeyCode, uint32_t modifiers)
{
    int scancode = 0;
    unsigned mod = 0;
    if (!dialog || !dialog->window || !SystemKeyOfMacKey(macKeyCode, modifiers, &scancode, &mod))
        return false;
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.key.windowID = SDL_GetWindowID(dialog->window);
    e.key.keysym.scancode = (SDL_Scancode)scancode;
    // The loop compares sym for Backspace, Return and Escape, so the scancode alone would not be
    // enough.
    e.key.keysym.sym = SDL_GetKeyFromScancode((SDL_Scancode)scancode);
    e.key.keysym.mod = (Uint16)mod;
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    if (SDL_PushEvent(&e) < 0)
        return false;
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return SDL_PushEvent(&e) >= 0;
}

// Returns when a hit's callback answers true, when the window is closed or a quit arrives, or,
// headless, when the steps run out. The caller learns the outcome through its callback, since
// nothing is returned. The dialog itself stays alive and can still be read.
void RunDialogModal(DialogWindow* dialog, DialogHitFn onHit, void* context,
                    DialogCommandFn onCommand)
{
    if (!dialog)
        return;
    if (!dialog->window)
    {
        std::vector<DialogScriptStep> steps;
        // Taken before the first step runs, so a dialog opened from a callback does not replay
        // these steps, and a script set there is kept for a later run. Steps after the one that
        // ends the dialog are dropped.
        steps.swap(s_headlessScript);
        for (const DialogScriptStep& s : steps)
        {
            if (s.command)
            {
                if (onCommand)
                    onCommand(context, (uint32_t)s.id);
            }
            else if (s.set)
                dialog->Set(FindDialogControl(dialog, s.id), s.text);
            else if (dialog->Hit(FindDialogControl(dialog, s.id), onHit, context))
                return;
        }
        return;
    }
    SDL_ShowWindow(dialog->window);
    SDL_RaiseWindow(dialog->window);
    s_running = dialog;
    SDL_StartTextInput();
    uint32_t windowId = SDL_GetWindowID(dialog->window);
    bool done = false;
    while (!done)
    {
        dialog->Draw();
        // A quit signal ends the dialog and stays for the game to take.
        if (QuitSignalPending())
            break;
        SDL_Event e;
        // The timeout brings the loop round about ten times a second even without input, so a quit
        // signal is noticed and changed controls are repainted.
        if (!SDL_WaitEventTimeout(&e, 100))
            continue;
        switch (e.type)
        {
        case SDL_QUIT: done = true; break;
        case SDL_WINDOWEVENT:
            // Closing ends the loop without calling onHit, so it is not the same as a cancel
            // button.
            if (e.window.windowID == windowId && e.window.event == SDL_WINDOWEVENT_CLOSE)
                done = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Pressing just remembers the control, which draws a button as down; the hit waits for
            // the release.
            if (e.button.windowID == windowId && e.button.button == SDL_BUTTON_LEFT)
                dialog->pressed = dialog->ControlAt(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == windowId && e.button.button == SDL_BUTTON_LEFT)
            {
                int index = dialog->ControlAt(e.button.x, e.button.y);
                int was = dialog->pressed;
                dialog->pressed = -1;
                // A click counts when press and release land on the same control, so dragging off
                // a button before letting go cancels it.
                if (index >= 0 && index == was)
                    done = dialog->Hit(index, onHit, context);
            }
            break;
        case SDL_TEXTINPUT:
            if (e.text.windowID == windowId && dialog->focus >= 0)
                dialog->controls[dialog->focus].text += e.text.text;
            break;
        case SDL_KEYDOWN:
        {
            // The dialog is modal for the whole program: a menu command's
            // key reaches it from any of its windows.
            uint32_t command =
                onCommand && !e.key.repeat
                    ? FindKeyEquivalentOfSystemKey(e.key.keysym.scancode, e.key.keysym.mod)
                    : 0;
            // A command key comes before the dialog's own keys, so a match never reaches the
            // Backspace, Return or Escape handling. Repeats from a held key send no further
            // commands.
            if (command)
            {
                onCommand(context, command);
                break;
            }
            if (e.key.windowID != windowId)
                break;
            if (e.key.keysym.sym == SDLK_BACKSPACE && dialog->focus >= 0)
            {
                std::string& t = dialog->controls[dialog->focus].text;
                // Removes one whole UTF-8 character: for C3 A9 the loop drops the continuation
                // byte A9 and the pop after it drops the lead byte C3.
                while (!t.empty() && ((unsigned char)t.back() & 0xC0) == 0x80)
                    t.pop_back();
                if (!t.empty())
                    t.pop_back();
            }
            else if (e.key.keysym.sym == SDLK_RETURN && dialog->layout->returnButton)
                done = dialog->Hit(FindDialogControl(dialog, dialog->layout->returnButton), onHit,
                                   context);
            else if (e.key.keysym.sym == SDLK_ESCAPE && dialog->layout->escapeButton)
                done = dialog->Hit(FindDialogControl(dialog, dialog->layout->escapeButton), onHit,
                                   context);
            break;
        }
        default: break;
        }
    }
    // Cleared before returning, since the caller may destroy the dialog next and GetRunningDialog
    // must not hand out a dead pointer.
    s_running = nullptr;
    SDL_StopTextInput();
    SDL_HideWindow(dialog->window);
}

} // namespace plat
