/*
 * Holds the fixed list of county codes, names and ids and turns a code into a display name by
 * walking that list from the start. The list is built once, on first use, and handed out by
 * reference, so callers share it and pay for no copy.
 */
#include "core/sesiune/judete.h"

using namespace Qt::StringLiterals;

const QList<Judet> &judete()
{
    // The ids do not follow the code order: "ag" has 3 and "ar" after it has 2, so an id cannot be
    // taken from a row's position.
    static const QList<Judet> table{
        {u"ab"_s, u"Alba"_s, 1},           {u"ag"_s, u"Argeș"_s, 3},          {u"ar"_s, u"Arad"_s, 2},
        {u"b"_s, u"București"_s, 40},      {u"bc"_s, u"Bacău"_s, 4},          {u"bh"_s, u"Bihor"_s, 5},
        {u"bn"_s, u"Bistrița-Năsăud"_s, 6}, {u"br"_s, u"Brăila"_s, 8},        {u"bt"_s, u"Botoșani"_s, 7},
        {u"bv"_s, u"Brașov"_s, 9},         {u"bz"_s, u"Buzău"_s, 10},         {u"cj"_s, u"Cluj"_s, 12},
        {u"cl"_s, u"Călărași"_s, 11},      {u"cs"_s, u"Caraș-Severin"_s, 13}, {u"ct"_s, u"Constanța"_s, 14},
        {u"cv"_s, u"Covasna"_s, 15},       {u"db"_s, u"Dâmbovița"_s, 16},     {u"dd"_s, u"DEMO (testare)"_s, 99},
        {u"dj"_s, u"Dolj"_s, 17},          {u"gj"_s, u"Gorj"_s, 18},          {u"gl"_s, u"Galați"_s, 19},
        {u"gr"_s, u"Giurgiu"_s, 20},       {u"hd"_s, u"Hunedoara"_s, 22},     {u"hr"_s, u"Harghita"_s, 23},
        {u"if"_s, u"Ilfov"_s, 24},         {u"il"_s, u"Ialomița"_s, 21},      {u"is"_s, u"Iași"_s, 26},
        {u"mh"_s, u"Mehedinți"_s, 27},     {u"mm"_s, u"Maramureș"_s, 25},     {u"ms"_s, u"Mureș"_s, 28},
        {u"nt"_s, u"Neamț"_s, 29},         {u"ot"_s, u"Olt"_s, 30},           {u"ph"_s, u"Prahova"_s, 31},
        {u"sb"_s, u"Sibiu"_s, 32},         {u"sj"_s, u"Sălaj"_s, 34},         {u"sm"_s, u"Satu Mare"_s, 35},
        {u"ss"_s, u"Sport"_s, 98},         {u"sv"_s, u"Suceava"_s, 33},       {u"tl"_s, u"Tulcea"_s, 36},
        {u"tm"_s, u"Timiș"_s, 37},         {u"tr"_s, u"Teleorman"_s, 38},     {u"vl"_s, u"Vâlcea"_s, 39},
        {u"vn"_s, u"Vrancea"_s, 41},       {u"vs"_s, u"Vaslui"_s, 42},
    };
    return table;
}

QString judetDenumire(const QString &cod)
{
    for (const Judet &judet : judete()) {
        if (judet.cod == cod)
            return judet.denumire;
    }
    // An unknown code still gives a label: "xx" becomes "XX". The comparison above is
    // case-sensitive, so "AB" misses the row for Alba and comes back as "AB".
    return cod.toUpper();
}
