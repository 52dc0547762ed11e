/*
 * Builds the two constant descriptors, one per matriculation register, that carry the texts,
 * colours and editor layout in which the primary/middle school register and the high school
 * register differ. Each public accessor combines its domain level from NivelRegistru with the
 * screen texts and an editor descriptor, which in turn is put together from the field lists both
 * levels share and the level's own sections. Everything is built on the first call and handed out
 * by const reference afterwards, so nothing here changes at run time. RegistruListaScreen keeps
 * such a reference in m_nivel instead of a copy, and so relies on the descriptors outliving every
 * screen.
 */
#include "screens/registre/registru_nivel_ecran.h"

using namespace Qt::StringLiterals;

namespace {

// Each entry pairs a key with the Romanian label shown for it. These namespace-scope lists are
// filled during static initialisation and copied into the editor descriptors on first use. Calling
// the accessors from another source file's static initialiser could therefore copy lists that are
// still empty, and the function-local statics would keep them that way. Note that the key
// an_absolvire is labelled as the year of the generation.
const QList<CampEditorRegistru> kRegistruEd{{u"volum", u"Volum"}, {u"pagina", u"Pagina"},
                                            {u"nr_matricol", u"Nr. matricol"},
                                            {u"an_absolvire", u"Anul generației (listare)"}};
// Used by both editors, so a field added, removed or reordered here changes the identity section
// of both registers.
const QList<CampEditorRegistru> kIdentitateEd{
    {u"nume", u"Numele"},
    {u"prenume", u"Prenumele"},
    {u"nume_tata", u"Prenumele tatălui"},
    {u"nume_mama", u"Prenumele mamei"},
    {u"nationalitatea", u"Naționalitatea"},
    {u"data_nasterii", u"Data nașterii"},
    {u"loc_nasterii", u"Localitatea nașterii"},
    {u"judet_nasterii", u"Județul nașterii"},
    {u"inscris_pe_baza", u"Înscris pe baza"}};
// A list of one field: the outer braces are the list, the inner ones the key and label. The help
// texts below say that the reason and date of a departure end up in the mentions, and for the
// lower register the preparatory class too.
const QList<CampEditorRegistru> kMentiuniEd{
    {u"mentiuni", u"Mențiuni (premii, olimpiade, sancțiuni, amânări, transferări…)"}};

// The documents issued: the level's own first, then the transcript, the duplicate and the
// single register's number, which both levels end with.
QList<CampEditorRegistru> acteEliberateEd(QList<CampEditorRegistru> proprii)
{
    // The order carries meaning, because labels such as "— nr" and "— data" repeat and can only be
    // read after the series or title field before them. The keys are what tell them apart. Seven
    // fields are added: the lower level's 3 become 10, the high school's 21 become 28.
    proprii.append({{u"elib_foaie_clase", u"Foaie matricolă — clasele"},
                    {u"elib_foaie_nr", u"— nr"},
                    {u"elib_foaie_data", u"— data"},
                    {u"elib_dupl_serie", u"Duplicat — seria"},
                    {u"elib_dupl_nr", u"— nr"},
                    {u"elib_dupl_data", u"— data"},
                    {u"nr_registru_unic", u"Nr. din Registrul unic acte studii"}});
    // The parameter was taken by value, so the caller's list is untouched and returning it moves
    // instead of copying.
    return proprii;
}

const NivelEditorEcran &editorGimnazial()
{
    // Initialisation is positional. The two integers, the run of strings and the two colours have
    // matching types, so swapping neighbours would still compile and just show the wrong thing.
    // The text for an empty table quotes the action label "Aduce situația din catalog", so the two
    // must be reworded together.
    static const NivelEditorEcran e{
        {{u"Registru"_s, kRegistruEd},
         {u"Identitate"_s, kIdentitateEd},
         {u"Studii"_s, {{u"transfer_info", u"Transferat în clasa / de la"}}},
         {u"Acte eliberate (serie / nr / data)"_s,
          acteEliberateEd({{u"elib_diploma_serie", u"Diplomă absolvire gimnaziu — seria"},
                           {u"elib_diploma_nr", u"— nr"},
                           {u"elib_diploma_data", u"— data"}})},
         {u"Mențiuni"_s, kMentiuniEd}},
        {u"I"_s, u"a II-a"_s, u"a III-a"_s, u"a IV-a"_s, u"a V-a"_s, u"a VI-a"_s, u"a VII-a"_s, u"a VIII-a"_s},
        66,
        62,
        u"Situație școlară pe ani — I–IV calificative (FB/B/S/I), V–VIII medii (pagina impară)"_s,
        u"Aduce situația din catalog"_s,
        u"Valorile aduse se pot corecta manual; se salvează cu „Salvează\"."_s,
        u"Nicio disciplină încă — apăsați „Aduce situația din catalog\"."_s,
        u"Calificativele/mediile existente din tabel vor fi înlocuite cu cele aduse din catalog."_s,
        u"Situația școlară adusă din catalog: "_s,
        QColor(0xFF795548),
        QColor(0xFF5D4037)};
    return e;
}

// Editor layout for classes IX to XIII. It has seven sections: the five titles of the lower level
// plus the baccalaureate and the competences, and its studies section adds the track, profile and
// specialisation.
const NivelEditorEcran &editorLiceal()
{
    // Same positional order as in editorGimnazial(), so a member added to the structure needs its
    // value at the same place in both. Here the quoted action label is "Aduce mediile din
    // catalog".
    static const NivelEditorEcran e{
        {{u"Registru"_s, kRegistruEd},
         {u"Identitate"_s, kIdentitateEd},
         {u"Studii"_s,
          {{u"filiera", u"Filiera"},
           {u"profil", u"Profilul"},
           {u"specializare", u"Specializarea"},
           {u"transfer_info", u"Transferat în clasa / de la"}}},
         {u"Bacalaureat"_s,
          {{u"bac_sesiune", u"Sesiunea"},
           {u"bac_disc_ea", u"Disciplina Ea"},
           {u"bac_nota_ea", u"Nota Ea"},
           {u"bac_disc_eb", u"Disciplina Eb"},
           {u"bac_nota_eb", u"Nota Eb"},
           {u"bac_disc_ec", u"Disciplina Ec"},
           {u"bac_nota_ec", u"Nota Ec"},
           {u"bac_disc_ed", u"Disciplina Ed"},
           {u"bac_nota_ed", u"Nota Ed"},
           {u"bac_media", u"Media generală bac"},
           {u"bac_status", u"Rezultat (Promovat/Nepromovat)"}}},
         {u"Competențe"_s,
          {{u"comp_ro_oral_nivel", u"Comunicare orală lb. română (nivel)"},
           {u"comp_ling_limba", u"Limbă de circulație internațională"},
           {u"comp_ling_audiat", u"Înțelegere text audiat"},
           {u"comp_ling_citit", u"Înțelegere text citit"},
           {u"comp_ling_scrise", u"Producere mesaje scrise"},
           {u"comp_ling_orale", u"Producere mesaje orale"},
           {u"comp_ling_interactiune", u"Interacțiune orală"},
           {u"comp_digitale_nivel", u"Competențe digitale (nivel)"},
           {u"comp_digitale_puncte", u"Puncte"},
           {u"comp_prof_nivel", u"Competențe profesionale (nivel)"},
           {u"comp_prof_media", u"Media probe profesionale"},
           {u"atestat_media", u"Media atestat profesional"}}},
         {u"Acte eliberate (serie / nr / data)"_s,
          acteEliberateEd({{u"elib_diploma_serie", u"Diplomă bac — seria"},
                           {u"elib_diploma_nr", u"Diplomă bac — nr"},
                           {u"elib_diploma_data", u"Diplomă bac — data"},
                           {u"elib_cinf_serie", u"Cert. ciclu inferior — seria"},
                           {u"elib_cinf_nr", u"— nr"},
                           {u"elib_cinf_data", u"— data"},
                           {u"elib_clic_serie", u"Cert. absolvire liceu — seria"},
                           {u"elib_clic_nr", u"— nr"},
                           {u"elib_clic_data", u"— data"},
                           {u"elib_atest_serie", u"Atestat profesional — seria"},
                           {u"elib_atest_nr", u"— nr"},
                           {u"elib_atest_data", u"— data"},
                           {u"elib_clro_serie", u"Cert. lingvistic RO — seria"},
                           {u"elib_clro_nr", u"— nr"},
                           {u"elib_clro_data", u"— data"},
                           {u"elib_clin_serie", u"Cert. lingvistic internațional — seria"},
                           {u"elib_clin_nr", u"— nr"},
                           {u"elib_clin_data", u"— data"},
                           {u"elib_cdig_serie", u"Cert. digitale — seria"},
                           {u"elib_cdig_nr", u"— nr"},
                           {u"elib_cdig_data", u"— data"}})},
         {u"Mențiuni"_s, kMentiuniEd}},
        {u"a IX-a"_s, u"a X-a"_s, u"a XI-a"_s, u"a XII-a"_s, u"a XIII-a"_s},
        78,
        74,
        u"Situație școlară pe ani — medii pe discipline (pagina impară)"_s,
        u"Aduce mediile din catalog"_s,
        u"Mediile aduse se pot corecta manual; se salvează cu „Salvează\"."_s,
        u"Nicio disciplină încă — apăsați „Aduce mediile din catalog\"."_s,
        u"Mediile existente din tabel vor fi înlocuite cu cele aduse din catalog."_s,
        u"Medii aduse din catalog: "_s,
        QColor(0xFF3F51B5),
        QColor(0xFF303F9F)};
    return e;
}

} // namespace

// The first call also builds the editor descriptor. Later calls return the same object, and C++
// guarantees that concurrent first calls initialise it once.
const NivelRegistruEcran &NivelRegistruEcran::gimnazial()
{
    // Adjacent literals join before the _s suffix applies, so only the last piece carries it and
    // the pieces need their own trailing spaces. The deletion text begins with a closing
    // parenthesis: it continues a sentence whose start, with the opening parenthesis, the caller
    // supplies. Colours are 0xAARRGGBB, so 0xFF795548 is red 121, green 85, blue 72; the same
    // value is repeated in editorGimnazial().
    static const NivelRegistruEcran n{
        NivelRegistru::pentruGimnazial(),
        u"Registru matricol primar + gimnazial (CP–VIII)"_s,
        QColor(0xFF795548),
        QColor(0xFFEFEBE9),
        QColor(0xFFD7CCC8),
        u"ℹ️ „Împrospătează din catalog\" aduce TOȚI elevii de primar + gimnaziu (CP – clasa a VIII-a) din TOȚI anii "
        u"(un elev = un rând, la cea mai mare clasă în care apare) și completează pe CNP din catalogul online: "
        u"identitate, părinți, nr. matricol și situația școlară (calificative la I–IV, medii la V–VIII; pregătitoarea "
        u"doar la mențiuni). Cine a plecat pe parcurs rămâne în registru, marcat „Plecat\", cu motivul/data ieșirii în "
        u"mențiuni. „Generația\" = anul TERMINĂRII clasei a VIII-a (la plecați: proiectat, ca să apară cu colegii lor). "
        u"Datele completate manual NU se suprascriu. Poți importa și un borderou Excel cu seria și numărul diplomei de "
        u"absolvire."_s,
        {u"Generația = anul în care generația TERMINĂ clasa a VIII-a."_s,
         u"La elevii plecați pe parcurs e proiectat: anul plecării + clasele rămase,"_s,
         u"ca să apară la listare împreună cu colegii lor de generație."_s},
        {u"Toate clasele aceluiași an de studiu (ex. a VIII-a A + B + C…),"_s,
         u"pentru selectare și tipărire împreună, în ordine alfabetică."_s},
        u"Niciun elev. Apăsați „Împrospătează din catalog\" pentru a aduce elevii."_s,
        u") va fi șters din registrul matricol gimnazial, inclusiv situația școlară completată aici.\n\n"
        u"Catalogul NU este afectat — la o nouă „Împrospătare din catalog\" elevul poate reapărea (cu datele aduse "
        u"automat, fără cele completate manual)."_s,
        u"Selectați generația."_s,
        u"Borderou serie/nr diplomă absolvire (.xlsx)"_s,
        editorGimnazial()};
    return n;
}

// High school counterpart of gimnazial(), with the same members in the same order and the same
// lifetime.
const NivelRegistruEcran &NivelRegistruEcran::liceal()
{
    // The generation help describes a projected year for pupils who left: leaving in 2020 with two
    // classes to go gives 2022. These are only texts, so they must be kept in step with the code
    // that computes the year.
    static const NivelRegistruEcran n{
        NivelRegistru::pentruLiceal(),
        u"Registru matricol liceal"_s,
        QColor(0xFF3F51B5),
        QColor(0xFFE8EAF6),
        QColor(0xFFC5CAE9),
        u"ℹ️ „Împrospătează din catalog\" aduce TOȚI elevii de liceu din TOȚI anii (un elev = un rând, la cea mai mare "
        u"clasă în care apare) și completează pe CNP din: lumora (identitate, situație școlară) + Diplome Bacalaureat "
        u"(note, media, serie/nr) + competențe. Cine a plecat pe parcurs rămâne în registru, marcat „Plecat\", cu "
        u"motivul/data ieșirii în mențiuni. „Generația\" = anul TERMINĂRII liceului (la plecați: proiectat, ca să apară "
        u"cu colegii lor). Datele completate manual NU se suprascriu. Poți importa și un borderou Excel cu seria și "
        u"numărul diplomei."_s,
        {u"Generația = anul în care generația TERMINĂ liceul (a XII-a)."_s,
         u"La elevii plecați pe parcurs e proiectat: anul plecării + clasele rămase,"_s,
         u"ca să apară la listare împreună cu colegii lor de generație."_s},
        {u"Toate clasele aceluiași an de studiu (ex. a XII-a A + B + C…),"_s,
         u"pentru selectare și tipărire împreună, în ordine alfabetică."_s},
        u"Niciun elev. Apăsați „Împrospătează din catalog\" pentru a aduce absolvenții."_s,
        u") va fi șters din registrul matricol liceal, inclusiv situația școlară completată aici.\n\n"
        u"Catalogul și diplomele NU sunt afectate — la o nouă „Împrospătare din catalog\" elevul poate reapărea (cu "
        u"datele aduse automat, fără cele completate manual)."_s,
        u"Selectați anul de absolvire."_s,
        u"Borderou serie/nr diplomă (.xlsx)"_s,
        editorLiceal()};
    return n;
}
