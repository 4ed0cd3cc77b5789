#pragma once
// Octree colour quantisation: colours added walk down the tree by their
// colour bits, similar colours share leaves, and when there are more leaves
// than allowed the newest branch node of the deepest level is merged into a
// leaf. The leaves then become a colour table and each colour maps to an index.

#include <cstdint>

#include "toolkit/images/rgb.h"

class GPalette {
public:
    struct COctNode {
        int32_t level = 0;
        bool leaf = false;
        uint8_t paletteIndex = 0;
        uint32_t pixelCount = 0;
        uint32_t redSum = 0, greenSum = 0, blueSum = 0;
        COctNode* children[8] = {};
        COctNode* nextReducible = nullptr;

        ~COctNode();
        // The palette index of the colour; a colour whose branch was never
        // created gives index 0.
        uint8_t QuantizeColor(const GRGB& colour) const;
        // Merges the children into this node, which becomes a leaf; returns
        // how many children there were.
        int Reduce();
    };

    explicit GPalette(int32_t maximum);
    virtual ~GPalette();
    GPalette(const GPalette&) = delete;
    GPalette& operator=(const GPalette&) = delete;

    void AddColor(const GRGB& colour);
    int32_t ReduceTree();
    COctNode* PopReducible();
    // Writes red, green and blue of every leaf into table[index++] (alpha is
    // left as it is), visiting children in order; at most 256 entries.
    void FillTable(COctNode* node, GRGB* table, int& index);

    COctNode* Root() const { return root_; }
    int32_t LeafCount() const { return leafCount_; }
    int Depth() const { return depth_; }

    static int ChildIndex(const GRGB& colour, int level);

private:
    COctNode* reducible_[6] = {};
    uint8_t depth_ = 6;
    int32_t leafCount_ = 0;
    COctNode* root_ = nullptr;
    int32_t maximum_;
};
