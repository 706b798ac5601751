#pragma once

// The hashed PIN form, made and checked with the system's PBKDF2-HMAC-SHA256 (bcrypt).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// PBKDF2-HMAC-SHA256 of the password's bytes; false when the system could not do it.
bool DerivePbkdf2Sha256(const std::string& password, const std::uint8_t* salt, std::size_t saltLength,
                        std::uint32_t iterations, std::uint8_t* out, std::size_t outLength);

// A new hashed form of the six digits with a fresh random salt; empty when it failed.
std::optional<std::wstring> MakeStoredPin(const std::wstring& digits);

struct PinCheck {
    bool accepted = false;
    bool restore = false;  // accepted in an old form: to be replaced by the hashed form
};

// Checks the typed digits against the stored form.
PinCheck CheckTypedPin(const std::wstring& stored, const std::wstring& typed);
