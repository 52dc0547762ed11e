#include "core/orar/orar_models.h"

#include "foundation/json_util.h"
#include "platform/system/plain_text.h"

#include <QJsonDocument>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace orar {

namespace {

// The roles both grids give a cell alike: its lessons, their conflicts and their colours.
QVariant rolComunCelulaOrar(const ContextOrar &context, const QList<QJsonObject> &celula, int role)
{
    if (role == RolLectii)
        return json::arrayOf(celula);
    if (role == RolConflicte) {
        QList<bool> c;
        for (const QJsonObject &l : celula)
            c.append(context.mapa && context.mapa->eConflict(l));
        return QVariant::fromValue(c);
    }
    QList<quint32> c;
    for (const QJsonObject &l : celula)
        c.append(context.culoare ? context.culoare(json::text(l, u"cnp_profesor"))
                                 : culoareProfesor(json::text(l, u"cnp_profesor")));
    return QVariant::fromValue(c);
}

QString cinciCaractere(const QJsonObject &l, QStringView cheie)
{
    return json::text(l, cheie).left(5);
}

bool tipAcceptatGrila(const QString &tip)
{
    return tip == u"slot" || tip == u"paleta" || tip == u"lipsa" || tip == u"activitate";
}

} // namespace

QJsonObject payloadDinMime(const QMimeData *data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeOrar)))
        return {};
    return QJsonDocument::fromJson(data->data(QString::fromLatin1(kMimeOrar))).object();
}

QMimeData *mimeDinPayload(const QJsonObject &payload)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMimeOrar), QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return mime;
}

// ---- class grid

GrilaClasaModel::GrilaClasaModel(QObject *parent) : QAbstractTableModel(parent) {}

void GrilaClasaModel::seteaza(QList<QJsonObject> lectii, int randuri, ContextOrar context)
{
    beginResetModel();
    m_lectii = std::move(lectii);
    m_randuri = randuri;
    m_context = std::move(context);
    m_celule.clear();
    for (const QJsonObject &l : std::as_const(m_lectii)) {
        const int col = pozitieZi(json::text(l, u"ziua"));
        const int ora = toInt(l.value(u"ordine_ora"_s));
        if (col >= 0 && ora >= 1 && ora <= m_randuri)
            m_celule[{ora - 1, col}].append(l);
    }
    for (QList<QJsonObject> &celula : m_celule) {
        if (celula.size() >= 4)
            sorteazaDupaDisciplina(celula);
        else
            sorteazaDupaParitate(celula);
    }
    endResetModel();
}

QList<QJsonObject> GrilaClasaModel::lectiiCelula(const QModelIndex &index) const
{
    return m_celule.value({index.row(), index.column()});
}

int GrilaClasaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_randuri;
}

int GrilaClasaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QString GrilaClasaModel::tooltipLectie(const QJsonObject &l) const
{
    QString t = json::text(l, u"denumire_disciplina") + u" — "_s + json::text(l, u"nume_profesor") + u"\n"_s
        + cinciCaractere(l, u"ora_start") + u"–"_s + cinciCaractere(l, u"ora_stop");
    const QString badge = badgeSapt(l);
    if (!badge.isEmpty())
        t += u"\n🗓 o dată la 2 săptămâni ("_s + badge + u" — săptămâna "_s + (badge == u"S1" ? u"impară"_s : u"pară"_s)
            + u")"_s;
    if (m_context.mapa && m_context.mapa->eConflict(l))
        t += u"\n⚠ CONFLICT: profesorul e simultan la "_s + m_context.mapa->claseleConflictului(l);
    if (toInt(l.value(u"fixat"_s)) == 1)
        t += u"\n📌 fixat (nu se mută la regenerare)"_s;
    if (toInt(l.value(u"plata_cu_ora"_s)) == 1)
        t += u"\n💰 plata cu ora (intră în pontaj)"_s;
    return t + u"\nDublu-click: fixează/eliberează · Clic dreapta: detalii & acțiuni"_s;
}

QVariant GrilaClasaModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QList<QJsonObject> celula = lectiiCelula(index);
    switch (role) {
    case Qt::DisplayRole: {
        QStringList nume;
        for (const QJsonObject &l : celula)
            nume.append(json::text(l, u"denumire_disciplina"));
        return nume.join(u" · "_s);
    }
    case Qt::ToolTipRole: {
        if (celula.isEmpty())
            return {};
        if (celula.size() < 4)
            return platform::plainTooltip(tooltipLectie(celula.first()));
        QStringList linii;
        for (const QJsonObject &l : celula) {
            const QString badge = badgeSapt(l);
            linii.append(u"• "_s + (badge.isEmpty() ? QString() : badge + u" "_s) + json::text(l, u"denumire_disciplina")
                         + u" — "_s + json::text(l, u"nume_profesor")
                         + (m_context.mapa && m_context.mapa->eConflict(l) ? u"  ⚠ conflict"_s : QString()));
        }
        return platform::plainTooltip(QString::number(celula.size()) + u" ore în paralel:\n"_s + linii.join(u"\n"_s)
                                      + u"\nClic: vezi toate orele și acțiunile lor"_s);
    }
    case RolLectii:
    case RolConflicte:
    case RolCulori:
        return rolComunCelulaOrar(m_context, celula, role);
    default:
        return {};
    }
}

QVariant GrilaClasaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < 5 ? QVariant(numeZi(zi(section))) : QVariant();
    return u"Ora %1\n%2"_s.arg(section + 1).arg(oraStartPt(m_lectii, section + 1).left(5));
}

Qt::ItemFlags GrilaClasaModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    if (m_celule.contains({index.row(), index.column()}))
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList GrilaClasaModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeOrar)};
}

QMimeData *GrilaClasaModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const QList<QJsonObject> celula = lectiiCelula(indexes.first());
    if (celula.isEmpty())
        return nullptr;
    const QJsonObject l = celula.value(std::clamp(m_chipTras, 0, static_cast<int>(celula.size()) - 1));
    return mimeDinPayload(QJsonObject{{u"tip"_s, u"slot"_s}, {u"slot"_s, l}});
}

bool GrilaClasaModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int column,
                                      const QModelIndex &parent) const
{
    const QModelIndex tinta = parent.isValid() ? parent : index(row, column);
    return !m_blocat && tinta.isValid() && tipAcceptatGrila(json::text(payloadDinMime(data), u"tip"));
}

bool GrilaClasaModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QModelIndex tinta = parent.isValid() ? parent : index(row, column);
    Q_EMIT lasat(zi(tinta.column()), tinta.row() + 1, payloadDinMime(data));
    // The lesson moves only once the server has it: nothing is removed from the source here.
    return false;
}

// ---- overview

AnsambluModel::AnsambluModel(QStringList zile, QObject *parent) : QAbstractTableModel(parent), m_zile(std::move(zile)) {}

void AnsambluModel::seteaza(QList<QJsonObject> propuneri, int randuri, ContextOrar context)
{
    beginResetModel();
    m_propuneri = std::move(propuneri);
    m_randuri = std::max(1, randuri);
    m_context = std::move(context);
    m_celule.clear();
    for (const QJsonObject &p : std::as_const(m_propuneri)) {
        QHash<int, QList<QJsonObject>> rand;
        for (const QJsonValue &v : p.value(u"sloturi"_s).toArray()) {
            const QJsonObject l = v.toObject();
            const int z = static_cast<int>(m_zile.indexOf(json::text(l, u"ziua")));
            const int ora = toInt(l.value(u"ordine_ora"_s));
            if (z >= 0 && ora >= 1 && ora <= m_randuri)
                rand[z * m_randuri + ora - 1].append(l);
        }
        for (QList<QJsonObject> &celula : rand) {
            if (celula.size() >= 3)
                sorteazaDupaDisciplina(celula);
            else
                sorteazaDupaParitate(celula);
        }
        m_celule.append(rand);
    }
    endResetModel();
}

QList<QJsonObject> AnsambluModel::lectiiCelula(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_celule.size())
        return {};
    return m_celule[index.row()].value(index.column());
}

int AnsambluModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_propuneri.size());
}

int AnsambluModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_zile.size()) * m_randuri;
}

QVariant AnsambluModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QList<QJsonObject> celula = lectiiCelula(index);
    switch (role) {
    case Qt::DisplayRole: {
        QStringList a;
        for (const QJsonObject &l : celula)
            a.append(abrev(json::text(l, u"denumire_disciplina")));
        return a.join(u"·"_s);
    }
    case Qt::ToolTipRole: {
        if (celula.isEmpty())
            return {};
        if (celula.size() == 1) {
            const QJsonObject &l = celula.first();
            QString t = json::text(l, u"denumire_disciplina") + u" — "_s + json::text(l, u"nume_profesor");
            if (m_context.mapa && m_context.mapa->eConflict(l))
                t += u"\n⚠ CONFLICT: simultan la "_s + m_context.mapa->claseleConflictului(l);
            if (toInt(l.value(u"plata_cu_ora"_s)) == 1)
                t += u"\n💰 plata cu ora (intră în pontaj)"_s;
            return platform::plainTooltip(t + u"\nClic dreapta: detalii & acțiuni"_s);
        }
        QStringList linii;
        bool cuBadge = false;
        for (const QJsonObject &l : celula) {
            const QString b = badgeSapt(l);
            cuBadge = cuBadge || !b.isEmpty();
            if (celula.size() == 2)
                linii.append(b + u" "_s + json::text(l, u"denumire_disciplina") + u" — "_s + json::text(l, u"nume_profesor"));
            else
                linii.append(u"• "_s + (b.isEmpty() ? QString() : b + u" "_s) + json::text(l, u"denumire_disciplina")
                             + u" — "_s + json::text(l, u"nume_profesor"));
        }
        if (celula.size() == 2)
            return platform::plainTooltip(linii.join(u"\n"_s) + u"\n("_s + (cuBadge ? u"bisăptămânal"_s : u"în paralel"_s)
                                          + u" — editați din vederea „Pe clasă”)"_s);
        return platform::plainTooltip(QString::number(celula.size()) + u" ore în paralel:\n"_s + linii.join(u"\n"_s)
                                      + u"\n(editați din vederea „Pe clasă”)"_s);
    }
    case RolLectii:
    case RolConflicte:
    case RolCulori:
        return rolComunCelulaOrar(m_context, celula, role);
    default:
        return {};
    }
}

QVariant AnsambluModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? QVariant(QString::number(ora(section))) : QVariant();
    if (section < 0 || section >= m_propuneri.size())
        return {};
    const QJsonObject &p = m_propuneri[section];
    const QString nume = json::text(p, u"nume_clasa");
    return nume.isEmpty() ? u"#"_s + json::text(p, u"id_clasa") : nume;
}

Qt::ItemFlags AnsambluModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const qsizetype n = lectiiCelula(index).size();
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (n <= 1)
        f |= Qt::ItemIsDropEnabled;
    if (n == 1)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList AnsambluModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeOrar)};
}

QMimeData *AnsambluModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const QList<QJsonObject> celula = lectiiCelula(indexes.first());
    if (celula.size() != 1)
        return nullptr;
    return mimeDinPayload(QJsonObject{{u"tip"_s, u"ans"_s},
                                      {u"id_propunere"_s, toInt(propunere(indexes.first().row()).value(u"id"_s))},
                                      {u"slot"_s, celula.first()}});
}

bool AnsambluModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int column,
                                    const QModelIndex &parent) const
{
    const QModelIndex tinta = parent.isValid() ? parent : index(row, column);
    return tinta.isValid() && lectiiCelula(tinta).size() <= 1 && json::text(payloadDinMime(data), u"tip") == u"ans";
}

bool AnsambluModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                 const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QModelIndex tinta = parent.isValid() ? parent : index(row, column);
    Q_EMIT lasat(payloadDinMime(data), propunere(tinta.row()), zi(tinta.column()), ora(tinta.column()));
    return false;
}

} // namespace orar
