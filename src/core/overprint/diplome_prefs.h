#pragma once

// The two local switches of the overprinted forms, shared by the diploma, professional
// certificate and competence certificate screens. Nothing is cached: every call reads
// or writes the settings file.
class DiplomePrefs
{
public:
    DiplomePrefs() = delete;

    // The 10 mm grid over the scanned form (editors and previews); on by default.
    static bool getCaroiaj();
    static void setCaroiaj(bool on);
    // Every printed text in capitals; off by default.
    static bool getMajuscule();
    static void setMajuscule(bool on);
};
