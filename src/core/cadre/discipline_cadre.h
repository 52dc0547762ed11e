#pragma once

#include <QString>

class QJsonObject;

// Reading the teacher's own disciplines as the server sends them ("id", "denumire", "valid").
namespace discipline_cadre {

// "id" when it is a number, else its text read as a decimal integer; 0 when that fails.
int id(const QJsonObject &disciplina);
QString denumire(const QJsonObject &disciplina);
// Active only when "valid" is the number 1 (the text "1" is not).
bool activa(const QJsonObject &disciplina);
// The question of the delete confirmation.
QString intrebareStergere(const QString &denumire);
// The first letter of the text and of every sentence after ". ", "! " or "? " in capitals,
// as the name fields write them while the teacher types.
QString cuMajusculeDePropozitie(const QString &text);

} // namespace discipline_cadre
