// SPDX-License-Identifier: MIT
// Fuzz target for the catalogue lookups: Nimbrel_GetMappingFriendlyName,
// Nimbrel_GetParamForServer and Nimbrel_GetParamForServerByFriendlyName.
//
// The input bytes, cut at their first NUL, are used both as a device model
// and as a friendly name.  Every output buffer is pattern-filled first, and
// the results are held to:
//   - each result is NIMBREL_OK or NIMBREL_E_NOT_FOUND, and a failure leaves
//     every output byte as it was;
//   - a friendly name has at most 11 characters (exactly 11 here, where no
//     double-byte code page applies), is followed by its NUL and nothing
//     else, comes from the model as the special-prefix rewrite or the
//     11-character cut says, and maps to itself again;
//   - a model is recognised exactly when the rewrite applies or it has 11
//     characters and begins with a supported model;
//   - Nimbrel_GetParamForServer(model) fills the very record that
//     Nimbrel_GetParamForServerByFriendlyName(friendly name of model) fills;
//   - a lookup by name succeeds exactly when the name begins with a
//     supported model, copies the name cut at 39, writes every text up to
//     its NUL and no further, and fills the same parameters as the
//     supported model it begins with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/catalogue_tables.hpp"
#include "fuzz_check.hpp"
#include "nimbrel.h"

namespace {

constexpr unsigned char kPattern = 0xA5;
constexpr unsigned char kOtherPattern = 0x5A;
constexpr std::size_t kNameGuard = 64;  // bytes watched around a 12-byte name buffer

using nimbrel_fuzz::Text;

struct Params {
    explicit Params(unsigned char fill) { std::memset(&record, fill, sizeof record); }
    ServerParamRecord record;
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(&record); }
    bool operator==(const Params& other) const {
        return std::memcmp(bytes(), other.bytes(), sizeof record) == 0;
    }
};

bool AllBytesAre(const unsigned char* bytes, std::size_t n, unsigned char value) {
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

bool BeginsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The supported-model list, taken and handed back through the library.
std::vector<std::string> SupportedModels() {
    char** list = nullptr;
    std::int32_t count = -1;
    NIMBREL_FUZZ_CHECK(Nimbrel_EnumerateSupportingMode(&list, &count) == NIMBREL_OK,
                       "the model list is made");
    NIMBREL_FUZZ_CHECK(count == NIMBREL_MODEL_COUNT && list != nullptr,
                       "the list has NIMBREL_MODEL_COUNT entries");
    std::vector<std::string> models;
    for (std::int32_t i = 0; i < count; ++i) {
        const char* entry = list[i];
        const std::size_t n = strnlen(entry, NIMBREL_MODEL_NAME_SIZE);
        NIMBREL_FUZZ_CHECK(n > 0 && n < NIMBREL_MODEL_NAME_SIZE, "an entry is a terminated name");
        NIMBREL_FUZZ_CHECK(AllBytesAre(reinterpret_cast<const unsigned char*>(entry) + n,
                                       NIMBREL_MODEL_NAME_SIZE - n, 0),
                           "an entry is zero-filled behind its NUL");
        models.emplace_back(entry, n);
    }
    NIMBREL_FUZZ_CHECK(Nimbrel_FreeFriendlyNameList(&list) == NIMBREL_OK && list == nullptr,
                       "freeing the list clears the host's pointer");
    return models;
}

const std::vector<std::string>& Models() {
    static const std::vector<std::string> models = SupportedModels();
    return models;
}

// The first supported model that s begins with, or null.
const std::string* FirstModelPrefix(const std::string& s) {
    for (const std::string& model : Models()) {
        if (s.compare(0, model.size(), model) == 0) {
            return &model;
        }
    }
    return nullptr;
}

// Derives the friendly name of model into a watched buffer; checks the
// bytes the call may write.  Returns the result and the name.
std::int32_t MapFriendlyName(const std::string& model, std::string& name) {
    unsigned char buffer[kNameGuard];
    std::memset(buffer, kPattern, sizeof buffer);
    const Text text(model);
    const std::int32_t result =
        Nimbrel_GetMappingFriendlyName(text.block, reinterpret_cast<char*>(buffer));
    NIMBREL_FUZZ_CHECK(result == NIMBREL_OK || result == NIMBREL_E_NOT_FOUND,
                       "the friendly name result is 0 or -1");
    if (result != NIMBREL_OK) {
        NIMBREL_FUZZ_CHECK(AllBytesAre(buffer, sizeof buffer, kPattern),
                           "a failed mapping leaves the buffer untouched");
        return result;
    }
    std::size_t n = 0;
    while (n < sizeof buffer && buffer[n] != '\0') {
        ++n;
    }
    NIMBREL_FUZZ_CHECK(n < NIMBREL_FRIENDLY_NAME_SIZE, "a friendly name has at most 11 characters");
#if !defined(_WIN32)
    NIMBREL_FUZZ_CHECK(n == NIMBREL_FRIENDLY_NAME_SIZE - 1,
                       "without a double-byte code page a friendly name has 11 characters");
#endif
    NIMBREL_FUZZ_CHECK(AllBytesAre(buffer + n + 1, sizeof buffer - n - 1, kPattern),
                       "nothing is written behind the friendly name's NUL");
    name.assign(reinterpret_cast<const char*>(buffer), n);
    return result;
}

void CheckFriendlyName(const std::string& model, std::int32_t result, const std::string& name) {
    const nimbrel::data::SpecialPrefixRow* special = nullptr;
    if (model.size() >= 14) {
        for (const auto& row : nimbrel::data::SpecialPrefixTable) {
            if (special == nullptr && BeginsWith(model, row.prefix)) {
                special = &row;
            }
        }
    }
    const bool known =
        special != nullptr || (model.size() >= 11 && FirstModelPrefix(model) != nullptr);
    NIMBREL_FUZZ_CHECK(
        (result == NIMBREL_OK) == known,
        "a model is recognised exactly when a special or supported prefix begins it");
    if (result != NIMBREL_OK) {
        return;
    }
    const std::string expected = special != nullptr
                                     ? std::string(special->family) + model.substr(9, 5)
                                     : model.substr(0, 11);
    NIMBREL_FUZZ_CHECK(name == expected.substr(0, name.size()),
                       "the friendly name is the rewritten or cut model");

    // A name cut short before a double-byte character has fewer than the 11
    // characters a model needs.
    if (name.size() == NIMBREL_FRIENDLY_NAME_SIZE - 1) {
        std::string again;
        NIMBREL_FUZZ_CHECK(MapFriendlyName(name, again) == NIMBREL_OK && again == name,
                           "a friendly name maps to itself");
    }
}

std::int32_t LookupByName(const std::string& name, Params& params) {
    const Text text(name);
    return Nimbrel_GetParamForServerByFriendlyName(text.block, &params.record);
}

std::int32_t LookupByModel(const std::string& model, Params& params) {
    const Text text(model);
    return Nimbrel_GetParamForServer(text.block, &params.record);
}

// A text field of a filled record: terminated, with the host's pattern
// behind the NUL.  Returns its length.
std::size_t CheckTextField(const char* field, std::size_t size, unsigned char fill) {
    const std::size_t n = strnlen(field, size);
    NIMBREL_FUZZ_CHECK(n < size, "a text field is terminated");
    NIMBREL_FUZZ_CHECK(
        AllBytesAre(reinterpret_cast<const unsigned char*>(field) + n + 1, size - n - 1, fill),
        "nothing is written behind a text field's NUL");
    return n;
}

void CheckFilled(const std::string& name, const Params& p, unsigned char fill) {
    const ServerParamRecord& r = p.record;
    const std::size_t n = CheckTextField(r.name, sizeof r.name, fill);
    const std::size_t kept = std::min<std::size_t>(name.size(), sizeof r.name - 1);
#if defined(_WIN32)
    // A double-byte character that the cut would split is left out whole.
    const bool cutRight = n == kept || n + 1 == kept;
#else
    const bool cutRight = n == kept;
#endif
    NIMBREL_FUZZ_CHECK(cutRight && name.compare(0, n, r.name, n) == 0,
                       "name holds the name looked up, cut at 39");
    const char* const paths[] = {
        r.mediaPath,  r.downstreamPath, r.upstreamPath, r.quadViewPath, r.cameraControlPath,
        r.recallPath, r.presetPath,     r.getDIPath,    r.setDOPath,    r.sendDataPath};
    for (const char* path : paths) {
        if (CheckTextField(path, 40, fill) > 0) {
            NIMBREL_FUZZ_CHECK(path[0] == '/', "a path is absolute");
        }
    }
    CheckTextField(r.auxText, sizeof r.auxText, fill);
    NIMBREL_FUZZ_CHECK(
        r.cameraNumber >= 1 && r.uartNumber >= 0 && r.diNumber >= 0 && r.doNumber >= 0,
        "the counts are those of a device");
    NIMBREL_FUZZ_CHECK((r.videoCodecMask & ~0x7) == 0 && (r.audioCodecMask & ~0xF00) == 0,
                       "the codec masks hold codec bits only");
}

// Everything but name, which holds the name looked up.
bool SameParameters(const Params& a, const Params& b) {
    constexpr std::size_t from = offsetof(ServerParamRecord, cameraNumber);
    return std::memcmp(a.bytes() + from, b.bytes() + from, sizeof(ServerParamRecord) - from) == 0;
}

void CheckLookupByName(const std::string& name) {
    Params first(kPattern);
    Params second(kOtherPattern);
    const std::int32_t result = LookupByName(name, first);
    NIMBREL_FUZZ_CHECK(result == NIMBREL_OK || result == NIMBREL_E_NOT_FOUND,
                       "the lookup result is 0 or -1");
    NIMBREL_FUZZ_CHECK(LookupByName(name, second) == result, "the lookup is repeatable");
    const std::string* prefix = FirstModelPrefix(name);
    NIMBREL_FUZZ_CHECK((result == NIMBREL_OK) == (prefix != nullptr),
                       "a name is found exactly when it begins with a supported model");
    if (result != NIMBREL_OK) {
        NIMBREL_FUZZ_CHECK(first == Params(kPattern) && second == Params(kOtherPattern),
                           "a failed lookup leaves the record untouched");
        return;
    }
    CheckFilled(name, first, kPattern);
    CheckFilled(name, second, kOtherPattern);

    Params byPrefix(kPattern);
    NIMBREL_FUZZ_CHECK(
        LookupByName(*prefix, byPrefix) == NIMBREL_OK && SameParameters(first, byPrefix),
        "the parameters depend only on the supported model the name begins with");
}

void CheckLookupByModel(const std::string& model, std::int32_t mapped, const std::string& name) {
    Params byModel(kPattern);
    const std::int32_t result = LookupByModel(model, byModel);
    NIMBREL_FUZZ_CHECK(result == mapped, "a model is looked up exactly when it is mapped");
    if (result != NIMBREL_OK) {
        NIMBREL_FUZZ_CHECK(byModel == Params(kPattern),
                           "a failed lookup leaves the record untouched");
        return;
    }
    Params byName(kPattern);
    NIMBREL_FUZZ_CHECK(LookupByName(name, byName) == NIMBREL_OK && byName == byModel,
                       "the lookup by model is the lookup by its friendly name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string full(reinterpret_cast<const char*>(data), size);
    const std::string input = full.substr(0, full.find('\0'));

    std::string name;
    const std::int32_t mapped = MapFriendlyName(input, name);
    CheckFriendlyName(input, mapped, name);
    CheckLookupByModel(input, mapped, name);
    CheckLookupByName(input);
    return 0;
}
