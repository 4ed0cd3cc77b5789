#include "toolkit/images/palette.h"

#include <new>

GPalette::COctNode::~COctNode() {
    for (COctNode* child : children) delete child;
}

int GPalette::ChildIndex(const GRGB& colour, int level) {
    const int shift = 6 - level;
    return (((colour.r >> shift) & 1) << 2) | (((colour.g >> shift) & 1) << 1) | ((colour.b >> shift) & 1);
}

uint8_t GPalette::COctNode::QuantizeColor(const GRGB& colour) const {
    const COctNode* node = this;
    while (!node->leaf) {
        const COctNode* child = node->children[ChildIndex(colour, node->level)];
        if (child == nullptr) return 0;
        node = child;
    }
    return node->paletteIndex;
}

int GPalette::COctNode::Reduce() {
    int count = 0;
    uint32_t red = 0, green = 0, blue = 0;
    for (COctNode*& child : children) {
        if (child == nullptr) continue;
        ++count;
        pixelCount += child->pixelCount;
        red += child->redSum;
        green += child->greenSum;
        blue += child->blueSum;
        delete child;
        child = nullptr;
    }
    redSum = red;
    greenSum = green;
    blueSum = blue;
    leaf = true;
    return count;
}

GPalette::GPalette(int32_t maximum) : maximum_(maximum) {}

GPalette::~GPalette() { delete root_; }

void GPalette::AddColor(const GRGB& colour) {
    COctNode** slot = &root_;
    int level = 0;
    for (;;) {
        if (*slot == nullptr) {
            COctNode* node = new (std::nothrow) COctNode;
            if (node == nullptr) return;  // no memory: the colour is not counted
            node->level = level;
            if (level == depth_) {
                node->leaf = true;
                ++leafCount_;
            } else {
                node->nextReducible = reducible_[level];
                reducible_[level] = node;
            }
            *slot = node;
        }
        COctNode* node = *slot;
        if (node->leaf) {
            ++node->pixelCount;
            node->redSum += colour.r;
            node->greenSum += colour.g;
            node->blueSum += colour.b;
            break;
        }
        slot = &node->children[ChildIndex(colour, level)];
        ++level;
    }
    while (leafCount_ > maximum_) {
        COctNode* branch = PopReducible();
        if (branch == nullptr) break;  // the root is the only leaf left
        leafCount_ = leafCount_ - branch->Reduce() + 1;
    }
}

GPalette::COctNode* GPalette::PopReducible() {
    while (depth_ > 0 && reducible_[depth_ - 1] == nullptr) --depth_;
    if (depth_ == 0) return nullptr;
    COctNode* node = reducible_[depth_ - 1];
    reducible_[depth_ - 1] = node->nextReducible;
    node->nextReducible = nullptr;
    return node;
}

int32_t GPalette::ReduceTree() {
    COctNode* node = PopReducible();
    if (node == nullptr) return leafCount_;
    const int children = node->Reduce();
    leafCount_ = leafCount_ - children + 1;
    return leafCount_;
}

void GPalette::FillTable(COctNode* node, GRGB* table, int& index) {
    if (node == nullptr) return;
    if (node->leaf) {
        if (index >= 256 || node->pixelCount == 0) return;
        table[index].r = static_cast<uint8_t>(node->redSum / node->pixelCount);
        table[index].g = static_cast<uint8_t>(node->greenSum / node->pixelCount);
        table[index].b = static_cast<uint8_t>(node->blueSum / node->pixelCount);
        node->paletteIndex = static_cast<uint8_t>(index);
        ++index;
        return;
    }
    for (COctNode* child : node->children) FillTable(child, table, index);
}
