// The vector loops of DDrawTargetRows.h written once over a vector type V,
// which the including file defines for its instruction level (4, 8 or 16
// pixels a block). Included inside an unnamed namespace; it includes nothing
// itself, so no shared inline code is built for a wider instruction set.
//
// Every formula of the reference loops is also right for the pixels they
// leave or copy (a = 0 gives d, a = 255 gives s), so a block needs no choice
// per pixel; blocks that change nothing or only copy are just taken quicker.

typedef V::T VT;

// (a * b + 127) / 255 in each 16-bit lane: Mul255.
inline VT Mul255(VT a, VT b)
{
    VT t = V::Add16(V::MulLo16(a, b), V::Set16(127));
    return V::Srli16<7>(V::MulHiU16(t, V::Set16((short)0x8081)));
}

// The alpha lane of every pixel of 16-bit lanes.
inline VT AlphaLanes()
{
    return V::Set64((long long)0xFFFF000000000000ull);
}

inline VT Select(VT m, VT a, VT b)
{
    return V::Or(V::And(m, a), V::AndNot(m, b));
}

int OverRowV(uint8_t* d, const uint8_t* s, int n, unsigned alpha)
{
    const VT zero = V::Zero(), alphaMask = V::Set32((int)0xFF000000u), lanes = AlphaLanes();
    const VT valpha = V::Set16((short)alpha), v255 = V::Set16(255);
    const bool full = alpha == 255;
    int x = 0;
    for (; x + V::kPixels <= n; x += V::kPixels, d += 4 * V::kPixels, s += 4 * V::kPixels)
    {
        VT vs = V::Load(s);
        VT sa = V::And(vs, alphaMask);
        VT clear = V::Cmpeq32(sa, zero);
        if (V::AllSet(clear))
            continue;
        VT vd = V::Load(d);
        if (full)
        {
            VT opaque = V::Cmpeq32(sa, alphaMask);
            if (V::AllSet(V::Or(opaque, clear)))
            {
                V::Store(d, Select(opaque, vs, vd)); // only holes and opaque pixels
                continue;
            }
        }
        VT sl = V::UnpackLo8(vs, zero), sh = V::UnpackHi8(vs, zero);
        VT al, ah;
        if (!full && V::AllSet(V::Cmpeq32(sa, alphaMask)))
            al = ah = valpha; // opaque pixels at a constant alpha: Mul255(255, alpha)
        else
        {
            al = V::Alpha16(sl);
            ah = V::Alpha16(sh);
            if (!full)
            {
                al = Mul255(al, valpha);
                ah = Mul255(ah, valpha);
            }
        }
        // The source's alpha lane becomes a: alpha is Mul255(a, a) + ...
        sl = Select(lanes, al, sl);
        sh = Select(lanes, ah, sh);
        VT lo = V::Add16(Mul255(sl, al), Mul255(V::UnpackLo8(vd, zero), V::Sub16(v255, al)));
        VT hi = V::Add16(Mul255(sh, ah), Mul255(V::UnpackHi8(vd, zero), V::Sub16(v255, ah)));
        V::Store(d, V::PackUs16(lo, hi));
    }
    return x;
}

int CompositeRowV(uint8_t* d, const uint8_t* p, int n)
{
    const VT zero = V::Zero(), v255 = V::Set16(255);
    int x = 0;
    for (; x + V::kPixels <= n; x += V::kPixels, d += 4 * V::kPixels, p += 4 * V::kPixels)
    {
        VT vp = V::Load(p);
        if (V::AllZero(vp))
            continue;
        VT vd = V::Load(d);
        VT lo = Mul255(V::UnpackLo8(vd, zero), V::Sub16(v255, V::Alpha16(V::UnpackLo8(vp, zero))));
        VT hi = Mul255(V::UnpackHi8(vd, zero), V::Sub16(v255, V::Alpha16(V::UnpackHi8(vp, zero))));
        V::Store(d, V::AddSat8(vp, V::PackUs16(lo, hi)));
    }
    return x;
}

int MaskOverRowV(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n, unsigned level)
{
    const VT zero = V::Zero(), one = V::Set16(1), v255 = V::Set16(255), lanes = AlphaLanes();
    const VT alphaMask = V::Set32((int)0xFF000000u);
    const VT vscale = V::Set16((short)(255 - level)), div255 = V::Set16((short)0x8081);
    int x = 0;
    for (; x + V::kPixels <= n; x += V::kPixels, d += 4 * V::kPixels, s += 4 * V::kPixels)
    {
        if (V::MaskIs(mask + x, 0))
            continue;
        VT vs = V::Load(s);
        if (level == 0 && V::MaskIs(mask + x, 255))
        {
            V::Store(d, V::Or(vs, alphaMask)); // fully covered: the source, opaque
            continue;
        }
        // h in every lane of its pixel, laid out as the unpacked pixels.
        VT hb = V::LoadMaskBytes(mask + x);
        VT hl = V::UnpackLo8(hb, zero), hh = V::UnpackHi8(hb, zero);
        if (level)
        {
            hl = V::Srli16<7>(V::MulHiU16(V::MulLo16(hl, vscale), div255));
            hh = V::Srli16<7>(V::MulHiU16(V::MulLo16(hh, vscale), div255));
        }
        hl = V::And(hl, V::Cmpgt16(hl, one)); // too faint: nothing
        hh = V::And(hh, V::Cmpgt16(hh, one));
        VT vd = V::Load(d);
        // Premultiplied source with alpha h, composited.
        VT pl = Select(lanes, hl, Mul255(V::UnpackLo8(vs, zero), hl));
        VT ph = Select(lanes, hh, Mul255(V::UnpackHi8(vs, zero), hh));
        VT lo = V::Add16(pl, Mul255(V::UnpackLo8(vd, zero), V::Sub16(v255, hl)));
        VT hi = V::Add16(ph, Mul255(V::UnpackHi8(vd, zero), V::Sub16(v255, hh)));
        V::Store(d, V::PackUs16(lo, hi));
    }
    return x;
}
