#pragma once
// The shell base of the vocoder family. Every member keeps its own
// controllers in its own host order and enters each of them into the role
// it plays in one fixed table of 144 roles; settings are written and read
// by role, so every member writes the same 600-byte layout and takes over
// the values of the roles it has from a setting of another member's era.
//
// Setting layout, machine byte order (the framework's import swaps a
// foreign-order record before it reaches the reader):
//   0 u32 total length 600 | 4 u16 version 1 | 6 byte 0 | 7 byte variant & 0x7f
//   8 u32 value count 144 | 12 'BRST' | 16 'PPST' ('SAMP' is read too)
//   20 u32 family plug-in ID | 24 f32 x 144, the value of role 0..143

#include <array>
#include <cstdint>

#include "plugin-framework/editor/editor_shell.h"

class CZellShellBasis : public CEditorShellBasis {
public:
    static constexpr long kRoleCount = 144;
    static constexpr long kSettingSize = 24 + 4 * kRoleCount;
    // Roles the reader treats apart from the rest.
    static constexpr long kLfo1RateRole = 42;
    static constexpr long kLfo2RateRole = 85;
    static constexpr long kLogFrequencyRole = 99;

    CZellShellBasis(long pluginID, const char* name, const char* shortName, const char* altName);
    ~CZellShellBasis() override;

    // The family's default of a role (0 for roles outside 1..143).
    static float FamilyDefault(long role);

    // Sets the default of every role that holds a controller to the family
    // default, then every controller of the shell to its default. A member
    // calls it at the end of its init.
    void SetFamilyDefaults();

    // Enters a controller (owned by the member) into a role; roles outside
    // 1..143 are ignored.
    void SetRole(long role, CCTRLController* controller);
    CCTRLController* GetRole(long role) const;
    long GetFamilyPlugInID() const { return familyID_; }

    long GetSetting(void* buffer) override;
    // Refuses (false, nothing changed) a record shorter than its header or
    // than the values it counts, a version other than 1, a tag other than
    // 'PPST' or 'SAMP' and another plug-in's ID. Roles the record does not
    // hold end at their defaults; tempo-synced LFO rates are never restored.
    bool SetSetting(const void* data, long size, long flags) override;
    bool AcceptsSetting(const void* data, long size) override;

private:
    void TakeRole(long role, float value, long reason);

    std::array<CCTRLController*, kRoleCount> roles_{};
    long familyID_;
};
