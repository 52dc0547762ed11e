#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the teacher-side handler files share: the catalogue document (cadre_catalog.json)
// and the checks of who may ask for what.

namespace demo {

struct Request;
struct Reply;

namespace cadre_demo {

inline QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

extern const QString kDoc;

// A teacher script's full path ("grupe_virtuale.php" → under /cataloage/api_cadre/).
QString cadreScript(const char16_t *name);

QJsonArray lista(const Request &r, const char16_t *key);
void salveaza(Request &r, const char16_t *key, const QJsonArray &items);
int intParam(const Request &r, const char16_t *key);

// Who may ask: a signed-in teacher, under the CNP of the token when a CNP is named.
std::optional<Reply> refuzaStrain(const Request &r);
// Who may see or change the catalogue's pupils (observations, absences, records, the form
// tutor's reads, work groups): its own teacher, signed in for its county and unit. Anyone
// else, another teacher, another unit's or another county's account, gets 403.
std::optional<Reply> refuzaInAfaraCatalogului(const Request &r);
bool predaLaClasa(const Request &r, int numarClasa);
// The class's pupils the teacher grades: those who left it are not among them.
QJsonArray eleviClasei(const Request &r, int numarClasa);
QJsonObject elevDupaId(const Request &r, int id);
bool elevAlProfesorului(const Request &r, int idElev);
Reply interzis();

QJsonArray aleElevului(const Request &r, const char16_t *key, int idElev);
bool stergeDupaId(Request &r, const char16_t *key, const char16_t *idKey, int id);
QString numeDisciplina(const Request &r, int id);
// The teacher's work groups: the catalogue's and those of cadre_grupe.json, joined on first use.
QJsonArray grupeProfesorului(Request &r);
// The teacher check, then the envelope around data.
Reply scriptSimplu(Request &r, const QJsonObject &data);

} // namespace cadre_demo
} // namespace demo
