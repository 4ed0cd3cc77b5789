#pragma once
// A parameter's setter found by its index: a table made at compile time from
// runs of consecutive indices that share a setter. An index that no run
// covers stays null, which SetterTableIsWhole finds at compile time.

#include <array>
#include <cstddef>

template <typename Setter>
struct TSetterRun {
    long first, last;
    Setter set;
};

template <typename Setter, std::size_t Count, std::size_t Runs>
constexpr std::array<Setter, Count> SetterTable(const TSetterRun<Setter> (&runs)[Runs]) {
    std::array<Setter, Count> setters{};
    for (const TSetterRun<Setter>& run : runs)
        for (long index = run.first; index <= run.last; ++index) setters[static_cast<std::size_t>(index)] = run.set;
    return setters;
}

template <typename Setter, std::size_t Count>
constexpr bool SetterTableIsWhole(const std::array<Setter, Count>& setters) {
    for (Setter set : setters)
        if (set == nullptr) return false;
    return true;
}
