#pragma once

// The competence certificates' two capitals switches, the same for every category and
// subtype; nothing is cached.
class CertPrefs
{
public:
    CertPrefs() = delete;

    // The certificate's printed fields in capitals (read by the print screen); off by default.
    static bool getUpperCertificat();
    static void setUpperCertificat(bool on);
    // The supplement's values in capitals; off by default.
    static bool getUpperSupliment();
    static void setUpperSupliment(bool on);
};
