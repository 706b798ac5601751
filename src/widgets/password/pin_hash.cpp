/*
 * Makes and checks the salted PIN hash with the system's bcrypt functions. MakeStoredPin and
 * CheckTypedPin share HashDigits, so both use the same iteration count and digest length. That
 * count is not written into the stored text: changing kPinHashIterations would make existing
 * hashes stop matching.
 */
#include "widgets/password/pin_hash.h"

#include <windows.h>
#include <bcrypt.h>

#include "widgets/password/pin_forms.h"

namespace {

// Narrows each character to one byte, which loses nothing because both callers have passed
// IsCompletePin first.
std::string Ascii(const std::wstring& digits) { return std::string(digits.begin(), digits.end()); }

bool HashDigits(const std::wstring& digits, HashedPin& pin) {
    return DerivePbkdf2Sha256(Ascii(digits), pin.salt.data(), pin.salt.size(), kPinHashIterations,
                              pin.digest.data(), pin.digest.size());
}

}  // namespace

bool DerivePbkdf2Sha256(const std::string& password, const std::uint8_t* salt, std::size_t saltLength,
                        std::uint32_t iterations, std::uint8_t* out, std::size_t outLength) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    // PBKDF2 runs on HMAC, so the provider must be opened with the HMAC flag.
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                    BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return false;
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        algorithm, reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())), static_cast<ULONG>(password.size()),
        const_cast<PUCHAR>(salt), static_cast<ULONG>(saltLength), iterations, out, static_cast<ULONG>(outLength), 0);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return BCRYPT_SUCCESS(status);
}

std::optional<std::wstring> MakeStoredPin(const std::wstring& digits) {
    if (!IsCompletePin(digits)) return std::nullopt;
    HashedPin pin;
    // A null algorithm handle is allowed only together with the system-preferred flag.
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, pin.salt.data(), static_cast<ULONG>(pin.salt.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return std::nullopt;
    if (!HashDigits(digits, pin)) return std::nullopt;
    return FormatHashedPin(pin);
}

// Anything but six digits is refused before hashing, and so is every failure on the way.
PinCheck CheckTypedPin(const std::wstring& stored, const std::wstring& typed) {
    if (!IsCompletePin(typed)) return {};
    switch (ClassifyStoredPin(stored)) {
    case StoredPinKind::kHashed: {
        HashedPin expected = *ParseHashedPin(stored);
        HashedPin typedPin;
        // The digest can only be repeated with the salt it was made with.
        typedPin.salt = expected.salt;
        if (!HashDigits(typed, typedPin)) return {};
        return {SameBytes(typedPin.digest.data(), expected.digest.data(), expected.digest.size()), false};
    }
    case StoredPinKind::kScrambled:
        if (ScrambledPinMatches(stored, typed)) return {true, true};
        return {};
    // Without a usable stored PIN no entry is accepted; setting a new one is the window's task.
    case StoredPinKind::kNone:
    case StoredPinKind::kMalformed:
        return {};
    }
    return {};
}
