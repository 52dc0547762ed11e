#pragma once

#include "platform/docs/xlsx_writer.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// Workbooks of the two statistics imports, built here: synthetic pupils with valid CNPs.
namespace test_fixture {

// A CNP with its control digit: sex digit, birth day, county 04 and the serial.
inline QString cnpValid(int sex, QDate nastere, int serial)
{
    const QString fara = QString::number(sex) + nastere.toString(QStringLiteral("yyMMdd")) + QStringLiteral("04")
        + QString::number(serial).rightJustified(3, QLatin1Char('0'));
    static const char ponderi[] = "279146358279";
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += fara.at(i).digitValue() * (ponderi[i] - '0');
    const int rest = suma % 11;
    return fara + QString::number(rest == 10 ? 1 : rest);
}

// One sheet of these rows; a QDate becomes a real date cell, a number a number cell.
inline QByteArray registruXlsx(const QList<QList<QVariant>> &randuri, const QString &foaie = QStringLiteral("Sheet1"))
{
    platform::XlsxWriter writer;
    platform::XlsxSheet sheet = writer.addSheet(foaie);
    platform::XlsxFormat data;
    data.numberFormat = QStringLiteral("dd.mm.yyyy");
    for (int r = 0; r < randuri.size(); ++r) {
        for (int c = 0; c < randuri[r].size(); ++c) {
            const QVariant &v = randuri[r][c];
            if (v.typeId() == QMetaType::QDate)
                sheet.writeReal(r, c, static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDate())), data);
            else if (v.isValid())
                sheet.write(r, c, v);
        }
    }
    return writer.toBytes();
}

// The BAC results of `n` candidates, under a title row: specialisations, both results.
inline QByteArray registruBacDemo(int n = 6)
{
    QList<QList<QVariant>> randuri{{QStringLiteral("Rezultate bacalaureat — sesiunea demo")},
                                   {QStringLiteral("Nr"), QStringLiteral("CNP"), QStringLiteral("Nume"),
                                    QStringLiteral("Specializare"), QStringLiteral("Forma_invatamant"),
                                    QStringLiteral("Promotie"), QStringLiteral("Rezultat_final"),
                                    QStringLiteral("Data_nasterii")}};
    const QStringList specializari{QStringLiteral("Matematică-informatică"), QStringLiteral("Filologie"),
                                   QStringLiteral("Științe ale naturii")};
    for (int i = 0; i < n; ++i) {
        const QDate nastere(2007, 1 + i % 12, 3 + i);
        randuri.append({i + 1, cnpValid(i % 2 ? 6 : 5, nastere, 100 + i), QStringLiteral("Candidat Demo %1").arg(i + 1),
                        specializari.at(i % 3), i % 4 == 3 ? QStringLiteral("Seral") : QStringLiteral("Zi"),
                        i % 5 == 4 ? QStringLiteral("Anterioară") : QStringLiteral("Curentă"),
                        i == n - 1 ? QStringLiteral("NEPREZENTAT") : (i % 3 == 2 ? QStringLiteral("RESPINS") : QStringLiteral("REUSIT")),
                        nastere});
    }
    return registruXlsx(randuri);
}

// Report 400 of `n` pupils of the demo unit's classes, with every one of its key columns.
inline QByteArray registru400Demo(int n = 8)
{
    QList<QList<QVariant>> randuri{{QStringLiteral("CNP"), QStringLiteral("NUME"), QStringLiteral("PRENUME1"),
                                    QStringLiteral("SEX"), QStringLiteral("DATA NAȘTERE"), QStringLiteral("VÂRSTA"),
                                    QStringLiteral("NATIONALITATE"), QStringLiteral("LIMBA MATERNA"),
                                    QStringLiteral("NUME CLASA"), QStringLiteral("NIVEL ÎNVĂȚĂMÂNT"),
                                    QStringLiteral("DENUMIRE UNITATE FORMATIUNE"), QStringLiteral("LIMBA PREDARE"),
                                    QStringLiteral("LIMBA MODERNA 1"), QStringLiteral("LIMBA MODERNA 2"),
                                    QStringLiteral("LIMBA MATERNA")}};
    const QStringList clase{QStringLiteral("a V-a A"), QStringLiteral("a VI-a A"), QStringLiteral("a II-a B")};
    for (int i = 0; i < n; ++i) {
        const int c = i % 3;
        const QDate nastere(c == 2 ? 2017 : 2014 - c, 1 + i % 12, 5);
        randuri.append({cnpValid(i % 2 ? 6 : 5, nastere, 200 + i), QStringLiteral("Elev%1").arg(i + 1),
                        QStringLiteral("Demo"), i % 2 ? QStringLiteral("F") : QStringLiteral("M"), nastere,
                        QString::number(2025 - nastere.year()),
                        i % 4 == 3 ? QStringLiteral("maghiară") : QStringLiteral("română"),
                        i % 4 == 3 ? QStringLiteral("maghiară") : QStringLiteral("română"), clase.at(c),
                        c == 2 ? QStringLiteral("Primar") : QStringLiteral("Gimnazial"),
                        c == 2 ? QStringLiteral("Structura Sat Nou") : QStringLiteral("Școala Gimnazială Nr. 1 Demo"),
                        QStringLiteral("română"), QStringLiteral("engleză"),
                        i % 2 ? QStringLiteral("franceză") : QStringLiteral("germană"), QStringLiteral("română")});
    }
    return registruXlsx(randuri);
}

} // namespace test_fixture
