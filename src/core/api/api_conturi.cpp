/*
 * Signs users in, recovers and changes their passwords, sends support messages and reads the
 * general lists. Sign-in and recovery first call setJudet, then build the request and send it;
 * pupils and teachers have clients of their own, while the other calls use the default one.
 * Sign-in and the support message hand back the whole reply, whereas recovery checks it with a
 * fallback error text. The own-account methods leave both sending and reading the reply to _bibGet
 * and _bibPost.
 */
#include "core/api/api_conturi.h"

using namespace Qt::StringLiterals;

// ---- sign-in

QCoro::Task<QJsonObject> ApiConturi::loginElev(QString cnp, QString parola, QString judet)
{
    // Comes before the request is built and sent, and no step here undoes it if the sign-in then
    // fails.
    setJudet(judet);
    // The pupils' body names the action as well; the teachers' body in loginCadre does not.
    const QJsonObject body{{u"action"_s, u"login"_s}, {u"cnp"_s, cnp}, {u"password"_s, parola}, {u"judet"_s, judet}};
    net::HttpRequest request = _postCerere(u"login"_s, body, _cuJudet(judet));
    co_return _raspunsIntreg(co_await _trimite(std::move(request), &elevDio()));
}

QCoro::Task<QJsonObject> ApiConturi::loginCadre(QString cnp, QString parola, QString judet)
{
    setJudet(judet);
    const QJsonObject body{{u"cnp"_s, cnp}, {u"password"_s, parola}, {u"judet"_s, judet}};
    net::HttpRequest request = _postCerere(u"login"_s, body, _cuJudet(judet));
    co_return _raspunsIntreg(co_await _trimite(std::move(request), &cadreDio()));
}

QString ApiConturi::loginAction(const QString &modWord)
{
    // The match is exact and case-sensitive: "isjAdmin" gives isj_admin_login, but "isjadmin"
    // falls through to the last line.
    if (modWord == u"mru")
        return u"mru_login"_s;
    if (modWord == u"curriculum")
        return u"curriculum_login"_s;
    if (modWord == u"contabilitate")
        return u"contabilitate_login"_s;
    if (modWord == u"isjAdmin")
        return u"isj_admin_login"_s;
    // Every other word, an empty one included, uses the plain login action.
    return u"login"_s;
}

QCoro::Task<QJsonObject> ApiConturi::loginVeridan3(QString utilizator, QString parola, QString judet,
                                                   QString modWord)
{
    setJudet(judet);
    // The word also travels as "mod", so two words that share the plain login action still differ
    // in the body.
    const QJsonObject body{
        {u"utilizator"_s, utilizator}, {u"parola"_s, parola}, {u"judet"_s, judet}, {u"mod"_s, modWord}};
    // Unlike the pupil and teacher sign-ins, this one passes no _cuJudet argument and no client;
    // judet goes in the body.
    net::HttpRequest request = _postCerere(loginAction(modWord), body);
    co_return _raspunsIntreg(co_await _trimite(std::move(request)));
}

// ---- recovery

QCoro::Task<void> ApiConturi::recoverPasswordCadreElev(UserType tip, QString email, QString judet)
{
    setJudet(judet);
    const QJsonObject body{{u"email"_s, email}, {u"judet"_s, judet}};
    net::HttpRequest request = _postCerere(u"recover_password"_s, body, _cuJudet(judet));
    // `tip` picks the client, pupil or teacher. The checked reply is dropped because the method
    // returns nothing, so a failure can reach the caller only as an exception.
    _verificat(co_await _trimite(std::move(request), _clientCadreElev(tip)), u"Eroare la recuperare."_s);
}

QCoro::Task<void> ApiConturi::resetPasswordCadreElev(UserType tip, QString email, QString cod, QString parolaNoua,
                                                     QString judet)
{
    setJudet(judet);
    // The code the user received goes under "token" here, but under "cod" in parolaResetToken; the
    // two keys are not interchangeable.
    const QJsonObject body{
        {u"email"_s, email}, {u"token"_s, cod}, {u"parola_noua"_s, parolaNoua}, {u"judet"_s, judet}};
    net::HttpRequest request = _postCerere(u"reset_password"_s, body, _cuJudet(judet));
    _verificat(co_await _trimite(std::move(request), _clientCadreElev(tip)), u"Eroare la resetare."_s);
}

QCoro::Task<QJsonObject> ApiConturi::parolaRecuperare(QString utilizator, QString judet, QString rol)
{
    setJudet(judet);
    const QJsonObject body{{u"utilizator"_s, utilizator}, {u"judet"_s, judet}, {u"rol"_s, rol}};
    net::HttpRequest request = _postCerere(u"parola_recuperare"_s, body);
    // The reply is checked before its data is taken out, and that data is what the caller gets,
    // not the whole reply as at sign-in.
    co_return _date(_verificat(co_await _trimite(std::move(request)), u"Eroare la recuperare."_s));
}

QCoro::Task<void> ApiConturi::parolaResetToken(QString utilizator, QString judet, QString cod, QString parolaNoua,
                                               QString rol)
{
    setJudet(judet);
    // `rol` goes with both steps of this recovery, here and in parolaRecuperare, beside the same
    // utilizator and judet.
    const QJsonObject body{{u"utilizator"_s, utilizator}, {u"judet"_s, judet}, {u"cod"_s, cod},
                           {u"parola_noua"_s, parolaNoua}, {u"rol"_s, rol}};
    net::HttpRequest request = _postCerere(u"parola_reset_token"_s, body);
    _verificat(co_await _trimite(std::move(request)), u"Eroare la resetare."_s);
}

// ---- own account

QCoro::Task<void> ApiConturi::parolaSchimba(QString modWord, QString parolaVeche, QString parolaNoua)
{
    // No judet is set or sent here, in contrast to the recovery methods; the old password goes
    // along with the new one.
    const QJsonObject body{{u"mod"_s, modWord}, {u"parola_veche"_s, parolaVeche}, {u"parola_noua"_s, parolaNoua}};
    co_await _bibPost(u"parola_schimba"_s, body);
}

QCoro::Task<QJsonObject> ApiConturi::parolaEmailGet()
{
    co_return co_await _bibGet(u"parola_email"_s);
}

QCoro::Task<void> ApiConturi::parolaEmailSet(QString email)
{
    const QJsonObject body{{u"email"_s, email}};
    co_await _bibPost(u"parola_email_set"_s, body);
}

// ---- support message

QCoro::Task<QJsonObject> ApiConturi::trimiteContact(QString nume, QString prenume, QString scoala, QString email,
                                                    QString mesaj, std::optional<QString> atasamentNume,
                                                    std::optional<QString> atasamentBase64)
{
    QJsonObject body{{u"nume"_s, nume}, {u"prenume"_s, prenume}, {u"scoala"_s, scoala}, {u"email"_s, email},
                     {u"mesaj"_s, mesaj}};
    // The attachment needs both its name and its content; with only one of them the message goes
    // without either key. Present but empty strings are still sent.
    if (atasamentNume && atasamentBase64) {
        body.insert(u"atasament_nume"_s, *atasamentNume);
        body.insert(u"atasament_base64"_s, *atasamentBase64);
    }
    net::HttpRequest request = _postCerere(u"mesaj_contact"_s, body);
    co_return _raspunsIntreg(co_await _trimite(std::move(request)));
}

// ---- general reads

QCoro::Task<QJsonArray> ApiConturi::getAniScolari()
{
    // The list's key differs from the action: an_scolar is asked for, "ani" is read.
    co_return _dataLista(co_await _trimite(_getCerere(u"an_scolar"_s)), u"ani"_s);
}

QCoro::Task<QList<QJsonObject>> ApiConturi::getStructuri()
{
    // The caller gets a typed list of objects here and in getNiveluri, while the year, class and
    // pupil reads return a plain QJsonArray whose elements it must convert itself.
    co_return _dataListaMapuri(co_await _trimite(_getCerere(u"structuri"_s)), u"structuri"_s);
}

QCoro::Task<QList<QJsonObject>> ApiConturi::getNiveluri()
{
    co_return _dataListaMapuri(co_await _trimite(_getCerere(u"niveluri"_s)), u"niveluri"_s);
}

QCoro::Task<QJsonArray> ApiConturi::getClase(int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"clase"_s, {{u"id_an_scolar"_s, idAnScolar}});
    co_return _dataLista(co_await _trimite(std::move(request)), u"clase"_s);
}

QCoro::Task<QJsonArray> ApiConturi::getCatalogElevi(int idClasaSiiir, int idAnScolar)
{
    // The class and the school year both go in the query, so the same class id can be asked for
    // under another year.
    net::HttpRequest request =
        _getCerere(u"elevi"_s, {{u"id_clasa_siiir"_s, idClasaSiiir}, {u"id_an_scolar"_s, idAnScolar}});
    co_return _dataLista(co_await _trimite(std::move(request)), u"elevi"_s);
}
