#include "PasswordDigest.h"
#include "core/Handle.h"

#include <windows.h>
#include <bcrypt.h>

namespace suitecommon {

namespace {

// An algorithm provider and a hash object of it; the hash is empty when either failed.
struct Sha256 {
    rovezo::UniqueCryptAlgorithm algorithm;
    rovezo::UniqueCryptHash hash;
    Sha256() {
        BCRYPT_ALG_HANDLE hAlgorithm = nullptr;
        if (BCryptOpenAlgorithmProvider(&hAlgorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return;
        algorithm.Reset(hAlgorithm);
        BCRYPT_HASH_HANDLE hHash = nullptr;
        if (BCryptCreateHash(hAlgorithm, &hHash, nullptr, 0, nullptr, 0, 0) == 0) hash.Reset(hHash);
    }
};

}  // namespace

std::wstring PasswordDigest(std::wstring_view password) {
    Sha256 sha;
    UCHAR digest[32];
    if (!sha.hash ||
        BCryptHashData(sha.hash.Get(), reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(password.data())),
                       static_cast<ULONG>(password.size() * sizeof(wchar_t)), 0) != 0 ||
        BCryptFinishHash(sha.hash.Get(), digest, sizeof digest, 0) != 0)
        return std::wstring();
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring hex;
    for (UCHAR b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace suitecommon
