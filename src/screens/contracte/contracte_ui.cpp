#include "screens/contracte/contracte_ui.h"

#include "core/ceas.h"
#include "widgets/alege_data.h"
#include "widgets/confirmare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QPointer>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracte_ui {
namespace {

// Keeps the "+" at the bottom right of its host.
class PlusLaColt final : public QObject
{
public:
    PlusLaColt(QWidget *buton, QWidget *gazda) : QObject(buton), m_buton(buton), m_gazda(gazda)
    {
        gazda->installEventFilter(this);
        aseaza();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_gazda && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            aseaza();
        return false;
    }

private:
    void aseaza()
    {
        m_buton->move(m_gazda->width() - m_buton->width() - 20, m_gazda->height() - m_buton->height() - 20);
        m_buton->raise();
    }
    QWidget *m_buton;
    QWidget *m_gazda;
};

} // namespace

QLineEdit *campCautare(const QString &indiciu, const QString &nume, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    e->setPlaceholderText(indiciu);
    e->setClearButtonEnabled(true);
    e->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 20), QLineEdit::LeadingPosition);
    e->setStyleSheet(u"QLineEdit{background:#F5F5F5;border:1px solid #BDBDBD;border-radius:12px;padding:6px;}"_s);
    return e;
}

QToolButton *butonPlus(const QString &nume, QWidget *gazda)
{
    auto *b = new QToolButton(gazda);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(u"add"_s, Qt::white, 28));
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(56, 56);
    b->setToolTip(u"Adaugă"_s);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton{background:#3F51B5;border-radius:28px;}"_s);
    new PlusLaColt(b, gazda);
    return b;
}

void tineLaColt(QWidget *buton, QWidget *gazda)
{
    new PlusLaColt(buton, gazda);
}

QWidget *mesajCentrat(const QString &text, const QString &nume, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    auto *label = new QLabel(text, w);
    label->setObjectName(nume);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"color:#757575;font-size:12pt;"_s);
    l->addWidget(label, 1, Qt::AlignCenter);
    return w;
}

LinieData::LinieData(QString eticheta, LimiteData limite, std::optional<QDate> data, QString format, QWidget *parent)
    : QPushButton(parent), m_eticheta(std::move(eticheta)), m_limite(std::move(limite)), m_data(data),
      m_format(std::move(format)), m_startGol([] { return ceas::azi(); })
{
    setIcon(kit::pictograma(u"calendar_today"_s, kIndigo, 18));
    setLayoutDirection(Qt::RightToLeft);   // the icon after the text
    setStyleSheet(u"QPushButton{text-align:left;border:1px solid #9E9E9E;border-radius:8px;padding:6px 10px;"
                  u"background:white;color:#212121;}"_s);
    connect(this, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alege()); });
    _arata();
}

void LinieData::setData(std::optional<QDate> data)
{
    m_data = data;
    _arata();
}

void LinieData::setGol(QString gol)
{
    m_gol = std::move(gol);
    _arata();
}

void LinieData::_arata()
{
    const QString zi = m_data ? m_data->toString(m_format) : m_gol;
    setText(m_eticheta.isEmpty() ? zi : m_eticheta + u":  "_s + zi);
}

QCoro::Task<> LinieData::_alege()
{
    QPointer<LinieData> self(this);
    const QDate start = m_limite.limiteaza(m_data ? *m_data : m_startGol());
    const QString titlu = m_eticheta;
    const LimiteData limite = m_limite;
    const std::optional<QDate> ales = co_await kit::alegeZi(this, titlu, limite, start);
    if (!self || !ales)
        co_return;
    setData(*ales);
    Q_EMIT schimbata(*ales);
}

QCoro::Task<bool> stergeDupaConfirmare(QWidget *ecran, QString nume, QString titlu, QString intrebare, QString succes,
                                       std::function<QCoro::Task<QJsonObject>()> sterge)
{
    QPointer<QWidget> self(ecran);
    const QString daText = u"Da, șterge"_s;
    const QString nuText = u"Nu"_s;
    const QColor rosu = kRosu;
    const bool da = co_await kit::confirma(ecran, nume, titlu, intrebare, daText, nuText, rosu);
    if (!self || !da)
        co_return false;
    const QJsonObject raspuns = co_await sterge();
    if (!self)
        co_return false;
    if (raspuns.value(u"success"_s) == QJsonValue(true)) {
        kit::snack(ecran, succes, kVerde);
        co_return true;
    }
    const QString mesaj = raspuns.value(u"message"_s).toString();
    kit::snack(ecran, mesaj.isEmpty() ? u"Eroare"_s : mesaj, kRosu);
    co_return false;
}

} // namespace contracte_ui
