#pragma once
// The key of the graph's maps of children, tools and box items, ordered
// lexicographically: first, then second, then third.

template <typename T>
struct ZUZTriple {
    T first{};
    T second{};
    T third{};

    constexpr auto operator<=>(const ZUZTriple&) const = default;
};
