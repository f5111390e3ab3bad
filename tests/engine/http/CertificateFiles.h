/*
 * Generates an elliptic-curve key and a certificate signed with it, then writes both as PEM files
 * for a test server to load.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quendle::engine::http::testing {

/// A throw-away self-signed certificate for 127.0.0.1 and its key, as PEM files in `folder`.
/// No trust store knows it, so a verifying client must refuse it.
struct CertificateFiles {
    std::string certificate;
    std::string key;

    // The folder must already exist, because opening a file for writing does not create it.
    explicit CertificateFiles(const std::filesystem::path& folder) {
        certificate = (folder / "cert.pem").string();
        key = (folder / "key.pem").string();
        EVP_PKEY* privateKey = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // The stored version number starts at zero, so 2 means X.509 version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now and for 3600 seconds, one hour.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, privateKey);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer makes it self-signed. Signing comes last because the
        // signature covers the fields set before it.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, privateKey, EVP_sha256());
        if (FILE* file = std::fopen(key.c_str(), "w")) {
            PEM_write_PrivateKey(file, privateKey, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(file);
        }
        if (FILE* file = std::fopen(certificate.c_str(), "w")) {
            PEM_write_X509(file, cert);
            std::fclose(file);
        }
        X509_free(cert);
        EVP_PKEY_free(privateKey);
    }
};

}  // namespace quendle::engine::http::testing
