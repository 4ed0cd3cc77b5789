#include "plugin-framework/channel_configuration.h"

long GetLayoutChannelCount(long layout) {
    static constexpr long kChannels[] = {0, 1, 2, 4, 4, 6, 7, 8, 8};
    if (layout < 0 || layout > 8) return 0;
    return kChannels[layout];
}
