#include "PasswordDigest.h"

#include <windows.h>
#include <bcrypt.h>

namespace agentline {

namespace {

// Owns an algorithm provider and a hash object of it.
struct Sha256 {
    BCRYPT_ALG_HANDLE hAlgorithm = nullptr;
    BCRYPT_HASH_HANDLE hHash = nullptr;
    Sha256() {
        if (BCryptOpenAlgorithmProvider(&hAlgorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) hAlgorithm = nullptr;
        else if (BCryptCreateHash(hAlgorithm, &hHash, nullptr, 0, nullptr, 0, 0) != 0) hHash = nullptr;
    }
    ~Sha256() {
        if (hHash) BCryptDestroyHash(hHash);
        if (hAlgorithm) BCryptCloseAlgorithmProvider(hAlgorithm, 0);
    }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
};

}  // namespace

std::wstring PasswordDigest(std::wstring_view password) {
    Sha256 sha;
    UCHAR digest[32];
    if (!sha.hHash ||
        BCryptHashData(sha.hHash, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(password.data())),
                       static_cast<ULONG>(password.size() * sizeof(wchar_t)), 0) != 0 ||
        BCryptFinishHash(sha.hHash, digest, sizeof digest, 0) != 0)
        return std::wstring();
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring hex;
    for (UCHAR b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace agentline
