// Decoding a stored sound or loading a stored module as the runtime does, to warn of
// the files it would refuse.
#include "zempack/MediaCheck.h"

#include <optional>

#include "audio/AudioNames.h"
#include "audio/Module.h"
#include "audio/SampleBudget.h"
#include "audio/SoundDecoder.h"

std::string unplayableReason(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (nameEndsWith(name, "wav") || nameEndsWithAny(name, kSoundFileEndings)) {
        BudgetHold hold;
        std::string failure;
        if (decodeSound(bytes.data(), bytes.size(), hold, failure)) return "";
        return "loadsound cannot play this sound: " + failure;
    }
    if (nameEndsWith(name, "mod") || nameEndsWithAny(name, kModuleFileEndings)) {
        Module module;
        if (module.loadModule(bytes.data(), bytes.size()) && module.playable()) return "";
        return "loadmusic cannot play this music: " +
               (module.isLoaded() ? "a MOD of " + std::to_string(module.channelCount()) +
                                        " channels (1 to 32 play)"
                                  : module.failure());
    }
    return "";
}
