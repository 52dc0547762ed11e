#pragma once

#include "models/cadre_models.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace net {
class HttpClient;
struct HttpReply;
struct HttpRequest;
class TransportError;
} // namespace net

// The absences of one pupil with the counts the server gives.
struct AbsenteSumar
{
    QList<Absence> absences;
    QJsonValue total = 0;
    QJsonValue motivate = 0;
    QJsonValue nemotivate = 0;
    bool intro_absent_oricand = false;   // absences may be entered at any time
};

// The banner the service publishes for teachers.
struct MesajCadre
{
    QString text;
    QString link;
    bool operator==(const MesajCadre &) const = default;
};

// Summary of the class catalogue's PDF.
struct CatalogPdfInfo
{
    bool success = false;
    std::optional<QString> url;
    bool exista_fisier = false;
    std::optional<QString> data_generare;
    QString message;
};

// The optional parts of a new observation.
struct ObservatieNoua
{
    QString emoji;
    QString tip = QStringLiteral("neutru");
    std::optional<QString> mesaj;
};

// The teacher side's client of the teachers' endpoint and of the teacher scripts beside it.
// Built from the session (county code, token, CNP) and never changed: `cadreApiProvider`
// makes a new one when the session changes, so read it at the moment of the call.
//
// Endpoint operations go through the school client's client of the signed-in kind; each
// script call gets a client of its own with "X-Judet", "X-Cnp" and "Authorization".
// Failures: `ApiMesajError` (a text to show), `net::TransportError`, `ApiRaspunsInvalid`.
class CadreApiService final
{
public:
    // A body's members in the order they go out (Perechi).
    using Perechi = QList<std::pair<QString, QJsonValue>>;

    CadreApiService(QString judet, std::optional<QString> token, std::optional<QString> cnp);

    const QString &judet() const { return m_judet; }
    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QString> &cnp() const { return m_cnp; }

    // ---- classes, pupils, grades, absences, disciplines, profile (teachers' endpoint)
    QCoro::Task<QList<Subject>> getSubjects();
    QCoro::Task<QList<GradeValue>> getGradeValues();
    QCoro::Task<QList<Student>> getStudents(int anull, int idUnitSc, int judetId, int numarClasa);
    QCoro::Task<QList<Student>> getStudents(ClassRoom clasa);
    QCoro::Task<QList<Grade>> getGrades(int idElev);
    QCoro::Task<QList<QJsonObject>> getDiscipline();
    QCoro::Task<QList<ClassRoom>> getClasses(bool cuGrupe = false);
    QCoro::Task<AbsenteSumar> getAbsences(int idElev);
    QCoro::Task<QJsonObject> getStudentAllGrades(int idElev);
    QCoro::Task<QJsonObject> getStudentProgress(int idElev, int idDisciplina);
    QCoro::Task<QJsonObject> getStatisticiClasa(int anull, int idDisciplina, int idUnitSc, int judetId, int numarClasa);
    QCoro::Task<QJsonObject> getProfile();

    QCoro::Task<QJsonObject> addGrade(QString data, int idDisciplina, int idElev, int idNota);
    QCoro::Task<> updateGrade(int idNota, QString data, int idValoare);
    QCoro::Task<> deleteGrade(int idNota);
    QCoro::Task<QJsonObject> addAbsence(QString data, int idDisciplina, int idElev);
    QCoro::Task<> deleteAbsence(int idAbsenta);
    QCoro::Task<QJsonObject> addDisciplina(QString denumire);
    QCoro::Task<> updateDisciplina(int idDisciplina, std::optional<QString> denumire, std::optional<int> valid);
    QCoro::Task<> deleteDisciplina(int idDisciplina);
    QCoro::Task<QString> changePassword(QString parolaVeche, QString parolaNoua);
    QCoro::Task<QString> updateEmail(QString email);

    // ---- observations and the banner (scripts)
    QCoro::Task<QList<Observatie>> getObservatii(QString cnpElev);
    QCoro::Task<> addObservatie(int anull, QString categorie, QString cnpElev, QString numeElev, int idClasa,
                                int idUnitSc, ObservatieNoua extra = {});
    QCoro::Task<> deleteObservatie(int idObservatie);
    // Never fails: nothing when no message is active or anything goes wrong.
    QCoro::Task<std::optional<MesajCadre>> getMesajCadre();

    // ---- work groups
    QCoro::Task<QJsonObject> getGrupeVirtualeRaw();
    QCoro::Task<QList<GrupaVirtuala>> getGrupeVirtuale();
    QCoro::Task<QList<GrupaMembru>> getGrupaMembri(int idGrupa);
    QCoro::Task<int> saveGrupaVirtuala(std::optional<int> idGrupa, std::optional<int> idDisciplina, QString nume,
                                       std::optional<bool> simultan);
    QCoro::Task<> deleteGrupaVirtuala(int idGrupa);
    QCoro::Task<int> setGrupaMembri(int idGrupa, QList<int> idElevi);

    // ---- exam marks; "ordine" is the discipline's column in the class catalogue
    QCoro::Task<QList<QJsonObject>> getCorigenteClase(int anull, int idUnitSc);
    QCoro::Task<QJsonObject> getCorigenteDiscipline(ClassRoom clasa);
    QCoro::Task<QJsonObject> getCorigenteLista(ClassRoom clasa, int ordine);
    QCoro::Task<QString> saveCorigenta(ClassRoom clasa, int idElev, int ordine, QString valoare);
    QCoro::Task<QString> deleteCorigenta(ClassRoom clasa, int idElev, int ordine);
    QCoro::Task<QList<QJsonObject>> getMediePrimarClasePrimar(int anull, int idUnitSc);
    QCoro::Task<QJsonObject> getMediePrimarDiscipline(ClassRoom clasa);
    QCoro::Task<QJsonObject> getMediePrimarLista(ClassRoom clasa, int ordine);
    QCoro::Task<QString> saveMediePrimar(ClassRoom clasa, int idElev, int calificativ, int ordine);
    QCoro::Task<QString> deleteMediePrimar(ClassRoom clasa, int idElev, int ordine);
    QCoro::Task<QList<QJsonObject>> getTezaLista(ClassRoom clasa, int idDisciplina);
    QCoro::Task<QString> saveTeza(QString data, int idDisciplina, int idElev, int idNota);
    QCoro::Task<QString> deleteTeza(int idDisciplina, int idElev);

    // ---- the form tutor
    QCoro::Task<QJsonObject> checkDiriginte();
    QCoro::Task<QJsonObject> getAbsenteNemotivate();
    QCoro::Task<QJsonObject> motiveazaAbsente(QList<int> idAbsente);
    QCoro::Task<QList<QJsonObject>> getEleviClasa();
    QCoro::Task<QJsonObject> getCarnetElev(int idElev);
    QCoro::Task<QList<QJsonObject>> getDiriginteAdrese();
    QCoro::Task<QList<QJsonObject>> getDiriginteRegistru();
    QCoro::Task<QList<QJsonObject>> getDiriginteContacte();
    QCoro::Task<QJsonObject> getDiriginteObservatii();
    // The bodies go out in the order given. The three saves and the two catalogue saves below
    // set "judet" (in its place when the body has one) and append "token" (the catalogue's:
    // "clasa"), which the caller sees afterwards.
    QCoro::Task<QString> saveDiriginteAdresa(Perechi &date);
    QCoro::Task<QString> saveDiriginteAdresa(Perechi &&date) { return saveDiriginteAdresa(date); }
    QCoro::Task<QString> saveDiriginteRegistru(Perechi &date);
    QCoro::Task<QString> saveDiriginteRegistru(Perechi &&date) { return saveDiriginteRegistru(date); }
    QCoro::Task<QString> saveDiriginteContact(Perechi &date);
    QCoro::Task<QString> saveDiriginteContact(Perechi &&date) { return saveDiriginteContact(date); }
    QCoro::Task<QJsonObject> getCatalogOrdineLista();
    QCoro::Task<QJsonObject> getCatalogOrdine(std::optional<int> clasa);
    QCoro::Task<QJsonObject> getCatalogOrdineLookups();
    QCoro::Task<QJsonArray> getCatalogOrdineCadreDiscipline();
    QCoro::Task<QString> saveCatalogHeader(Perechi &date, std::optional<int> clasa);
    QCoro::Task<QString> saveCatalogHeader(Perechi &&date, std::optional<int> clasa)
    {
        return saveCatalogHeader(date, clasa);
    }
    QCoro::Task<QString> saveCatalogProfesor(Perechi &date, std::optional<int> clasa);
    QCoro::Task<QString> saveCatalogProfesor(Perechi &&date, std::optional<int> clasa)
    {
        return saveCatalogProfesor(date, clasa);
    }
    QCoro::Task<QString> deleteCatalogProfesor(int id, std::optional<int> clasa);
    QCoro::Task<QString> creeazaCatalogToate(Perechi date);
    QCoro::Task<CatalogPdfInfo> getCatalogOrdinePdf(std::optional<int> clasa);
    QCoro::Task<QJsonArray> getSpecCalif();
    QCoro::Task<QJsonArray> getMentiuni();
    QCoro::Task<QString> saveMentiune(Perechi date);
    QCoro::Task<QJsonObject> getCondicaOrar();

    // The text of a transport failure: the server's message with the rejected pupils'
    // reasons when it lists them, else the transport's own text.
    static QString _gvMesaj(const net::TransportError &error);

private:
    enum class Metoda { Get, Post, Put, Delete };

    // A request body: an object, or members that go out in the order given.
    struct Corp
    {
        Corp(QJsonObject object) : obiect(std::move(object)) {}
        Corp(const Perechi &perechi);
        std::optional<QJsonObject> obiect;
        std::optional<QByteArray> ordonat;
    };
    static void _puneCorp(net::HttpRequest &request, const std::optional<Corp> &body);

    QCoro::Task<net::HttpReply> _endpoint(Metoda metoda, QString action, QList<std::pair<QString, QString>> query,
                                          std::optional<Corp> body = std::nullopt);
    QCoro::Task<net::HttpReply> _scriptCall(QString script, Metoda metoda, QList<std::pair<QString, QString>> query,
                                            std::optional<Corp> body = std::nullopt, int statusSub = 0);
    // A script call whose transport failures become `_gvMesaj` texts.
    QCoro::Task<net::HttpReply> _scriptGv(QString script, Metoda metoda, QList<std::pair<QString, QString>> query,
                                          std::optional<Corp> body = std::nullopt);
    QCoro::Task<QJsonObject> _gvData(QString action, QList<std::pair<QString, QString>> query,
                                     std::optional<QJsonObject> body = std::nullopt);
    QCoro::Task<QString> _postCatalogOrdine(QString action, Corp date, std::optional<int> clasa, QString implicit);
    QCoro::Task<QJsonObject> _dirDateLista(QString action);
    QCoro::Task<QString> _dirDateScrie(QString action, Perechi body);
    QCoro::Task<QString> _dirContactScrie(Perechi body);
    QCoro::Task<QJsonObject> _examDate(QString scriptName, QList<std::pair<QString, QString>> query);
    QCoro::Task<QString> _examScrie(QString scriptName, QString action, Perechi body, QString implicit);
    // The exam families of one script (re-sits, primary yearly marks): the eligible classes of a
    // school, a class's subjects, a column's pupils and a mark's deletion.
    QCoro::Task<QList<QJsonObject>> _examClase(QString scriptName, QString action, int anull, int idUnitSc);
    QCoro::Task<QJsonObject> _examDiscipline(QString scriptName, ClassRoom clasa);
    QCoro::Task<QJsonObject> _examLista(QString scriptName, ClassRoom clasa, int ordine);
    QCoro::Task<QString> _examSterge(QString scriptName, ClassRoom clasa, int idElev, int ordine);

    std::unique_ptr<net::HttpClient> _separateClient() const;
    QString _scriptUrl(const QString &script) const;
    // "judet" set in its place (else appended) and "token" appended, when there is one.
    void _cuJudetToken(Perechi &date) const;
    // "judet" and, when there is one, "token", to end an ordered body.
    Perechi _judetToken() const;
    QList<std::pair<QString, QString>> _clasaQuery(const ClassRoom &clasa, bool judetSiNumar) const;
    Perechi _clasaBody(const ClassRoom &clasa, int idElev, int ordine) const;

    QString m_judet;
    std::optional<QString> m_token;
    std::optional<QString> m_cnp;
};

// Reading ways of the replies, shared by the operations and tested on their own.
namespace cadre_raspuns {

// The body as an object; any other body throws `ApiRaspunsInvalid`.
QJsonObject obiect(const net::HttpReply &reply);
// "data" of a body: empty when missing or null; not an object throws.
QJsonObject date(const QJsonObject &body);
// A list under a key of "data" ("data" must be an object when present); elements must be objects.
QList<QJsonObject> listaDin(const QJsonObject &data, const QString &cheie);
bool succes(const QJsonObject &body);
// Lenient: "data" when "success" is true, else nothing.
std::optional<QJsonObject> lenient(const net::HttpReply &reply);
// A lenient list read: the list under a key of "data", which must be an object once "success"
// is true; an empty list when "success" is not true.
QList<QJsonObject> lenientLista(const net::HttpReply &reply, const QString &cheie);
// Only a "success" that is exactly false: the server's refusal of a write whose reply is
// otherwise not read.
bool refuzat(const QJsonObject &body);
// Strict: the body when "success" is true, else `ApiMesajError` with "message" or the fixed text.
QJsonObject strict(const net::HttpReply &reply, const QString &textFix);
// Script: as strict, but a body that is not an object is a refusal with "Eroare".
QJsonObject script(const net::HttpReply &reply);
// Raw: the body, or an empty object for an empty body.
QJsonObject raw(const net::HttpReply &reply);
// "message" as text, or the default when it has none.
QString mesajSau(const QJsonObject &body, const QString &implicit);

} // namespace cadre_raspuns

// The service of the current session, rebuilt when the session changes.
std::shared_ptr<CadreApiService> cadreApiProvider();
