#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The school's records that every module shows, kept once in the catalogue document
// (cadre_catalog.json): the pupils and so the classes' rosters, the grades, the absences
// with their excused state and the teachers' observations. A module keeps beside them only
// what is its own, keyed by the pupil's id; counts and averages are computed here on each
// request, never stored.

namespace demo {

class DemoStore;

namespace scoala {

extern const QString kDoc;

QJsonArray elevi(const DemoStore &store);
QJsonObject elev(const DemoStore &store, int idElev);
QJsonObject elevDupaCnp(const DemoStore &store, const QString &cnp);
// The roster of a class (by its SIIIR number), in the order of the records.
QList<QJsonObject> eleviClasei(const DemoStore &store, int numarClasa);
// A pupil still in the class: one who left keeps status 0. Every class count is of these;
// the lists that show a pupil's status list the others too.
bool activ(const QJsonObject &elev);
int numarEleviActivi(const DemoStore &store, int numarClasa);
// "NUME PRENUME" and "NUME I. PRENUME", as the lists show a pupil.
QString nume(const QJsonObject &elev);
// What the catalogue administration and the form tutor share of a pupil lives on its record:
// the parents' e-mail ("email_corespondenta"), whether they take notifications by it
// ("primesc_email") and the remark ("mentiuni"). Sets these keys of the record to the given
// values; false when there is no such pupil.
bool scrieElev(DemoStore &store, int idElev, const QJsonObject &campuri);
QString numeComplet(const QJsonObject &elev);

QJsonArray note(const DemoStore &store);
QList<QJsonObject> noteElevului(const DemoStore &store, int idElev);
// The mean of a pupil's numeric marks in a discipline, rounded to two decimals; -1 without any.
double medie(const QList<QJsonObject> &note);

QJsonArray absente(const DemoStore &store);
QList<QJsonObject> absenteElevului(const DemoStore &store, int idElev);
// The flag as the records hold it: 1 or true.
bool motivata(const QJsonObject &absenta);

struct NumarAbsente
{
    int total = 0;
    int motivate = 0;
    int nemotivate() const { return total - motivate; }
};
NumarAbsente numaraAbsente(const QList<QJsonObject> &absente);

// Records an absence (its id from the store's allocator) and gives its id.
int adaugaAbsenta(DemoStore &store, QJsonObject absenta);
// Excuses an unexcused absence of one of these pupils; false when it is none of theirs,
// unknown or already excused.
bool motiveaza(DemoStore &store, int idAbsenta, const QList<int> &aleElevilor);
bool stergeAbsenta(DemoStore &store, int idAbsenta);

// The demo unit's classes of every school year, each {id_clasa, id_clasa_siiir,
// id_an_scolar, denumire, nivel, id_structura}: the one list of the classes' names.
QJsonArray claseUnitatii(const DemoStore &store);
// A class of the unit by its SIIIR number or by its own id; empty when none.
QJsonObject clasaUnitatii(const DemoStore &store, int numarClasa);
QJsonObject clasaDupaId(const DemoStore &store, int idClasa);
QString numeClasa(const DemoStore &store, int numarClasa);
// The name of the unit's structure that holds the class: the main one when it names none.
QString structuraClasei(const DemoStore &store, const QJsonObject &clasa);
// Adds the unit's classes (the volume's school).
void adaugaClase(DemoStore &store, const QJsonArray &clase);
// The unit as its secretariat's, library's and accounts' handlers read it: {judet,
// id_unitate, structuri, niveluri, clase, elevi}, the pupils those of the unit in the
// records (each {id_elev, id_clasa_siiir, cnp, nume, prenume, activ}, the names as those
// lists write them, "Georgescu").
QJsonObject unitate(const DemoStore &store);

// The classes' weekly timetables in the attendance book, by SIIIR number: what the
// secretariat loads from the timetable builder and the form tutor's timetable shows. One
// class's is {luni, marti, miercuri, joi, vineri}, each a list of lessons {id, ora_start,
// ora_stop, disciplina, nume_profesor, ordine_ora, grupa, participare_obligatorie}; empty
// when none was loaded. Loading replaces the class's whole week.
QJsonObject orarCondica(const DemoStore &store, int numarClasa);
void incarcaOrarCondica(DemoStore &store, int numarClasa, const QJsonObject &zile);

// The teacher of a discipline: the catalogue's own teacher for its disciplines, else the
// school's teacher of it ("profesori"); empty when none teaches it.
QString numeProfesorCatalog(const DemoStore &store);
QString profesorulDisciplinei(const DemoStore &store, const QString &disciplina);

// The observations, each {id, elev_cnp, tip, emoji, categorie, mesaj, profesor, disciplina}
// with "creat_la" or, for the seed's recent ones, "zile_in_urma" (days before today).
QJsonArray observatii(const DemoStore &store);
// The day and time an observation was made, as "yyyy-MM-dd HH:mm:ss".
QString momentObservatie(const DemoStore &store, const QJsonObject &observatie);
// The next observation's id.
int idObservatieNoua(DemoStore &store);

} // namespace scoala
} // namespace demo
