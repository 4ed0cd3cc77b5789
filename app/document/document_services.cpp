#include "app/document/document_services.h"

namespace {

class QuietAlerts final : public SvAlerts {
public:
    void showForFile(const std::string&, const std::string&) override {}
    bool askOpenAsMono(const std::string&, const std::string&) override { return false; }
    bool askContinueLoading(const std::string&) override { return true; }
};

QuietAlerts quietAlerts;
SvAlerts* currentAlerts = &quietAlerts;
SvPluginChains noChains;
SvPluginChains* currentChains = &noChains;

}  // namespace

SvAlerts& SvCurrentAlerts() { return *currentAlerts; }
void SvSetAlerts(SvAlerts* alerts) { currentAlerts = alerts != nullptr ? alerts : &quietAlerts; }

SvPluginChains& SvCurrentPluginChains() { return *currentChains; }
void SvSetPluginChains(SvPluginChains* chains) { currentChains = chains != nullptr ? chains : &noChains; }

std::string SvMessageForFile(const std::string& messageFormat, const std::string& path) {
    if (path.empty()) return messageFormat;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string message = messageFormat;
    const size_t at = message.find("%@");
    if (at != std::string::npos) message.replace(at, 2, name);
    return message;
}
