// The sprites of one plot, held by the plot's index. The sprites themselves
// (job meter, state icon, badges) join when the plot's pictures are drawn;
// until then the group keeps its index and its record.
#pragma once

// Size of the group's save record.
#define HOUSESPRITES_RECORD_SIZE 4

class CHouseSprites
{
public:
    CHouseSprites() { Clear(); }
    ~CHouseSprites() { Term(); }

    // False for a negative index.
    bool Init(int nPlotIndex);
    void Clear() { m_nPlotIndex = -1; }
    void Term() { Clear(); }

    int GetPlotIndex() const { return m_nPlotIndex; }

    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nPlotIndex;
};
