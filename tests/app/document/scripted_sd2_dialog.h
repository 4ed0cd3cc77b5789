#pragma once
// The Sound Designer II import dialog as a test scripts it: it records how it
// opened and gives the answer the test set, or is cancelled without one.

#include <optional>
#include <string>

#include "app/document/document_services.h"
#include "app/document/sd2_import.h"

class DialogAlerts : public SvAlerts {
public:
    void showForFile(const std::string&, const std::string&) override {}
    bool askOpenAsMono(const std::string&, const std::string&) override { return false; }
    bool askContinueLoading(const std::string&) override { return true; }
    bool runSd2ImportDialog(const SvSd2ResReader&, const SvSd2DialogState& state, SvSd2DialogAnswer& out) override {
        opened = state;
        if (!answer) return false;
        out = *answer;
        return true;
    }
    std::optional<SvSd2DialogState> opened;
    std::optional<SvSd2DialogAnswer> answer;
};
