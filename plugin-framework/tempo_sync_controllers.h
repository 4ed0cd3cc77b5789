#pragma once
// Rate and time parameters that are either a free value or a musical note
// value.

#include "plugin-framework/numeric_controllers.h"

// One range of steps: 35 note values (passed to the DSP as codes -35 .. -1),
// the step "DC" (value 0) and a logarithmic free range.
class CCTRLTempoSync : public CCTRLController {
public:
    static constexpr long kNoteValueCount = 35;

    // Both ends of the free range must be above 0.
    CCTRLTempoSync(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                   CPlugInShell* shell, const char* format, long precision, bool scaledNoteValues);

    bool IsStepEnabled(long step) override;
    bool GetUnit(char* text, long size) override;
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;
    bool TextToStep(const char* text, long* step) override;
    bool StepToText(char* text, long size, long step) override;

    void EnableNoteValues(bool enabled) { noteValuesEnabled_ = enabled; }
    bool AreNoteValuesEnabled() const { return noteValuesEnabled_; }
    // The text of note value code -k ("1/4" for -14); "32bars" for any other
    // negative code.
    static const char* GetNoteValueText(long code);

private:
    long ZoneOf(long step) const;
    long FirstFreeStep() const;

    float min_;
    float max_;
    float logRange_;
    float syncScale_;
    float inverseScale_;
    bool noteValuesEnabled_ = true;
};

// One note length of a sync table: whole notes (bars from the table's sync
// ratio on) and its text.
struct TSyncTableEntry {
    float value;
    char text[16];
};
static_assert(sizeof(TSyncTableEntry) == 20);

// A polynomial parameter that can switch between its free mapping and a
// table of note lengths, converting through the host's tempo.
class CCTRLPolySync : public CCTRLPoly {
public:
    static constexpr long kBuiltInEntryCount = 33;

    // Without a table the built-in one is used with entryCount limited to
    // 1 .. 33; a given table must have at least one entry.
    CCTRLPolySync(const char* name, const char* shortName, const char* unit, float min, float max, long exponent,
                  long steps, CPlugInShell* shell, unsigned char formatFlags, const char* format, long precision,
                  float linearShare, long entryCount, const TSyncTableEntry* table, float syncRatio, bool reversed,
                  bool synced);

    bool GetUnit(char* text, long size) override;
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;
    bool TextToStep(const char* text, long* step) override;
    bool StepToText(char* text, long size, long step) override;

    // Switches the mode; with `convert` the value and the default are carried
    // over through the host's tempo. Returns the previous mode.
    virtual bool SetSync(bool synced, bool convert);
    virtual float GetSyncRatio() const { return syncRatio_; }
    // 0 when free; synced, 1 for a value counted in bars and 2 in whole notes.
    virtual long GetSyncBase(float value) const;

    bool IsSynced() const { return synced_; }
    static const TSyncTableEntry* GetBuiltInTable();

private:
    const TSyncTableEntry& EntryOfStep(long step) const;
    float ConvertForMode(float value, bool toSynced, float wholeMs, float barMs) const;

    bool synced_;
    long entryCount_;
    float syncRatio_;
    long startEntry_;
    long direction_;
    const TSyncTableEntry* table_;
};
