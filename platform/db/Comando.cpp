/*
 * Turns SQL text and Qt values into Firebird calls, and the engine's message buffers back into
 * rows. A statement is prepared at its first use and the handle is then kept. A run goes from roda
 * through the connection's watched call to rodaSemVigia, which picks the transaction: the
 * caller's, the shared read one, or a new one committed on the spot. rodaEm then describes the
 * parameters by the values given, fills one buffer by that description and collects the rows. Impl
 * holds what runs share, and its cursor and ddl flags mean nothing until preparaEm has run.
 */
#include "platform/db/Banco.h"

#include "platform/db/Fb.h"
#include "platform/db/Interno.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::db {

using namespace motor;

namespace {

// ':name' markers become '?' outside quotes and comments; the names come back in order.
QString trocaNomes(const QString& sql, QStringList& nomes) {
    // Each branch copies a whole token and leaves i on its last character, so that the loop's ++i
    // lands on the next one. "A = :cod AND B = ':x'" becomes "A = ? AND B = ':x'" with the names
    // {COD}.
    QString saida;
    saida.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote is an escaped one and does not end the literal: both characters are
            // skipped together. An unclosed literal runs to the end of the text, where mid takes
            // just what is left.
            while (j < n && !(sql[j] == c && !(j + 1 < n && sql[j + 1] == c))) {
                if (sql[j] == c) ++j;
                ++j;
            }
            saida += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline itself is left to the next turn of the loop, which copies it, so the
            // comment still ends where it did.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            saida += sql.mid(i, j - i);
            i = j - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            saida += sql.mid(i, j - i);
            i = j - 1;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            // A name used twice is listed twice, since each '?' needs a value of its own. Upper
            // case matches what Parametros::com stores, which makes the lookup blind to case.
            nomes << sql.mid(i + 1, j - i - 1).toUpper();
            saida += u'?';
            i = j - 1;
        } else {
            saida += c;
        }
    }
    return saida;
}

// Day zero of the engine's dates, which are counted in days: 18/11/1858 is 1, 01/01/2000 is 51544,
// and earlier dates are negative.
const QDate kDiaZero(1858, 11, 17);

ISC_DATE codificaData(const QDate& d) {
    return static_cast<ISC_DATE>(kDiaZero.daysTo(d));
}
QDate decodificaData(ISC_DATE d) {
    return kDiaZero.addDays(d);
}
ISC_TIME codificaHora(const QTime& t) {
    // The engine counts time in ten-thousandths of a second, Qt in thousandths: 00:00:01.500 is
    // 1500 ms and is sent as 15000. The way back divides by 10 and drops what is finer than a
    // millisecond.
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}
QTime decodificaHora(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

}  // namespace

// What the engine knows of one statement. It owns stmt and saida, and both are tied to the
// attachment the statement was prepared on.
struct Comando::Impl {
    QString sqlMarcado;
    // One entry per ':name' marker, in marker order; empty when the SQL has plain '?' markers.
    QStringList nomes;
    // Null until prepared and again after solta; preparaEm takes null as the sign to prepare.
    fb::IStatement* stmt = nullptr;
    fb::IMessageMetadata* saida = nullptr;  // output coerced to the types we read
    // True when the statement yields rows through a cursor; otherwise it is executed in one call,
    // with one output message at most.
    bool cursor = false;
    bool ddl = false;

    ~Impl() {
        if (saida) saida->release();
        if (stmt) {
            try {
                Status st;
                // A free that succeeds also gives the interface back. When it throws, the client
                // still holds the handle, and release drops it; the exception must not leave a
                // destructor.
                stmt->free(&st);
            } catch (const fb::FbException&) {
                stmt->release();
            }
        }
    }
};

Comando::Comando(Conexao& c, const QString& sql)
    : conexao_(c), sql_(sql), impl_(std::make_unique<Impl>()) {
    // Only the text is rewritten here; the server first hears of the statement in preparaEm.
    impl_->sqlMarcado = trocaNomes(sql, impl_->nomes);
}

Comando::~Comando() = default;

bool Comando::ddl() const {
    // False as long as the statement is not prepared, so a caller that must know prepares it first
    // (preparaPara).
    return impl_->ddl;
}

namespace {

// Narrows the column types to the few that leColuna reads and lets the engine do the conversion.
// The caller owns the metadata returned and must release it.
fb::IMessageMetadata* coageSaida(Status& st, fb::IMessageMetadata* out) {
    Ref<fb::IMetadataBuilder> b(out->getBuilder(&st));
    const unsigned n = out->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        // The low bit of a type code says that the column may be null. It is masked off to
        // compare, and set again by the + 1 so that each column has a null indicator.
        const unsigned t = out->getType(&st, i) & ~1u;
        switch (t) {
            case SQL_TEXT:
                // A varying value carries its own length, so CHAR and VARCHAR are read by the same
                // code; rodaEm remembers which columns were CHAR.
                b->setType(&st, i, SQL_VARYING + 1);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // The scale stays as described: a NUMERIC(9,2) still arrives as an integer with
                // scale -2, and leColuna divides it.
                b->setType(&st, i, SQL_INT64 + 1);
                b->setLength(&st, i, sizeof(ISC_INT64));
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                b->setType(&st, i, SQL_DOUBLE + 1);
                b->setLength(&st, i, sizeof(double));
                b->setScale(&st, i, 0);
                break;
            default:
                b->setType(&st, i, t + 1);
                break;
        }
    }
    return b->getMetadata(&st);
}

double potencia10(int e) {
    double r = 1;
    for (int i = 0; i < e; ++i) r *= 10;
    return r;
}

QVariant leBlob(Status& st, fb::IAttachment* att, fb::ITransaction* tra, ISC_QUAD id, bool texto) {
    Ref<fb::IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    QByteArray dados;
    char buf[16384];
    for (;;) {
        unsigned lidos = 0;
        // RESULT_SEGMENT means that the segment is longer than the buffer and more of it follows,
        // so both results add their bytes and the loop goes on; any other result ends it.
        const int r = blob->getSegment(&st, sizeof buf, buf, &lidos);
        if (r == fb::IStatus::RESULT_OK || r == fb::IStatus::RESULT_SEGMENT)
            dados.append(buf, static_cast<int>(lidos));
        else
            break;
    }
    blob->close(&st);
    // A close that succeeds has already given the interface back, so the pointer is cleared to
    // keep Ref from releasing it a second time. The same is done after each close below.
    blob.p = nullptr;
    return texto ? QVariant(QString::fromUtf8(dados)) : QVariant(dados);
}

QVariant leColuna(Status& st, fb::IMessageMetadata* m, unsigned i, const unsigned char* buf,
                  fb::IAttachment* att, fb::ITransaction* tra, bool charOriginal) {
    // The null indicator is a short apart from the value; when it is not zero the value bytes mean
    // nothing and are not read.
    if (*reinterpret_cast<const short*>(buf + m->getNullOffset(&st, i))) return QVariant();
    const unsigned char* p = buf + m->getOffset(&st, i);
    switch (m->getType(&st, i) & ~1u) {
        case SQL_VARYING: {
            // A varying value is a two-byte length followed by that many bytes, with no
            // terminator.
            const auto len = *reinterpret_cast<const unsigned short*>(p);
            const char* s = reinterpret_cast<const char*>(p + 2);
            if (m->getCharSet(&st, i) == 1)  // OCTETS
                return QByteArray(s, len);
            QString v = QString::fromUtf8(s, len);
            // The engine pads a CHAR with blanks to its declared size: 'AB' in a CHAR(5) comes as
            // 'AB   ' and is given back as 'AB'. A VARCHAR keeps its trailing blanks, which were
            // stored on purpose.
            if (charOriginal) {
                qsizetype fim = v.size();
                while (fim > 0 && v[fim - 1] == u' ') --fim;
                v.truncate(fim);
            }
            return v;
        }
        case SQL_INT64: {
            const ISC_INT64 v = *reinterpret_cast<const ISC_INT64*>(p);
            const int escala = m->getScale(&st, i);
            // 12345 with scale -2 is 12345 / 100 = 123.45. With scale zero the value stays an
            // exact integer.
            if (escala < 0) return static_cast<double>(v) / potencia10(-escala);
            return static_cast<qlonglong>(v);
        }
        case SQL_DOUBLE:
            return *reinterpret_cast<const double*>(p);
        case SQL_TYPE_DATE:
            return decodificaData(*reinterpret_cast<const ISC_DATE*>(p));
        case SQL_TYPE_TIME:
            return decodificaHora(*reinterpret_cast<const ISC_TIME*>(p));
        case SQL_TIMESTAMP: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            return QDateTime(decodificaData(ts->timestamp_date),
                             decodificaHora(ts->timestamp_time));
        }
        case SQL_BLOB:
            // The row holds just the blob's id; its content is fetched here, while the transaction
            // is still open. Subtype 1 is text.
            return leBlob(st, att, tra, *reinterpret_cast<const ISC_QUAD*>(p),
                          m->getSubType(&st, i) == 1);
        case SQL_BOOLEAN:
            return *p != 0;
        default:
            return QVariant();
    }
}

ISC_QUAD gravaBlob(Status& st, fb::IAttachment* att, fb::ITransaction* tra,
                   const QByteArray& dados) {
    // Filled by createBlob. The id is of use in the same transaction, so the blob must be written
    // in the one that runs the statement.
    ISC_QUAD id;
    Ref<fb::IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    constexpr int kSegmento = 32000;
    // A segment's length must fit in 16 bits, hence the pieces: 70000 bytes go as 32000, 32000 and
    // 6000.
    for (int pos = 0; pos < dados.size(); pos += kSegmento)
        blob->putSegment(&st, static_cast<unsigned>(std::min(kSegmento, int(dados.size()) - pos)),
                         dados.constData() + pos);
    blob->close(&st);
    blob.p = nullptr;
    return id;
}

}  // namespace

void Comando::preparaPara(Transacao* tr) {
    // A transaction already committed or rolled back has no handle; this is a caller's mistake,
    // told apart from the engine's failures by its type.
    if (tr && !tr->impl_->tra) throw std::logic_error("transacao encerrada");
    Anexo& anexo = conexao_.impl_->anexo;
    Fb fb{anexo.att(), tr ? tr->impl_->tra : protegido([&] { return anexo.leitura(); })};
    preparaEm(fb);
}

Resultado Comando::roda(Transacao* tr, const Parametros& p) {
    // The whole run is inside the watched call, the choice of transaction and the commit of a
    // statement run alone included.
    return conexao_.chamada(tr, [&] { return rodaSemVigia(tr, p); });
}

Resultado Comando::rodaSemVigia(Transacao* tr, const Parametros& p) {
    Anexo& anexo = conexao_.impl_->anexo;
    fb::IAttachment* att = anexo.att();
    if (tr) {
        if (!tr->impl_->tra) throw std::logic_error("transacao encerrada");
        // The caller's transaction is neither committed nor rolled back here, whatever the
        // outcome.
        Fb fb{att, tr->impl_->tra};
        return rodaMedindo(fb, p, tr->impl_->esperaBloqueioSegundos);
    }
    Fb leitura{att, protegido([&] { return anexo.leitura(); })};
    // Preparing in the read transaction changes nothing in the database and tells whether the
    // statement has a cursor, which decides how it runs.
    preparaEm(leitura);
    if (impl_->cursor) {
        try {
            return rodaEm(leitura, p);
        } catch (const Erro& e) {
            // A read that writes (a generator, a lock) runs as a write.
            if (!e.tem(isc_read_only_trans)) throw;
        }
    }
    // If the run throws, the destructor of propria rolls it back.
    auto propria = conexao_.inicia();
    Fb fb{att, propria->impl_->tra};
    // The handle prepared in the read transaction serves here too, so nothing is prepared again.
    // Rows and blobs are already copied into r when the commit ends the transaction.
    Resultado r = rodaMedindo(fb, p, propria->impl_->esperaBloqueioSegundos);
    propria->commit();
    return r;
}

void Comando::solta() {
    // release drops the client's side alone, where free would call the server. With both pointers
    // null the destructor has nothing left to do, and a later run would prepare anew.
    if (impl_->saida) impl_->saida->release();
    if (impl_->stmt) impl_->stmt->release();
    impl_->saida = nullptr;
    impl_->stmt = nullptr;
}

Resultado Comando::rodaMedindo(Fb& fb, const Parametros& p, int esperaBloqueioSegundos) {
    // The engine reports a lock wait that ran out as it reports a lost race; only the time
    // tells them apart. It counts the wait in whole seconds of the clock, so a wait of N
    // seconds may end after little more than N - 1; a lost race ends at the winner's commit.
    const qint64 minimo =
        std::max(esperaBloqueioSegundos * 500LL, (esperaBloqueioSegundos - 1) * 1000LL);
    QElapsedTimer espera;
    espera.start();
    try {
        return rodaEm(fb, p);
    } catch (Erro& e) {
        // For a wait of 10 s the threshold is max(5000, 9000) = 9000 ms; for 1 s it is max(500, 0)
        // = 500 ms, as N - 1 alone would let any conflict pass for a timeout. With no wait the
        // threshold is 0, so the clock is not asked.
        if (e.tem(isc_lock_timeout) ||
            (e.conflito() && esperaBloqueioSegundos > 0 && espera.elapsed() >= minimo))
            e.marcaEsperaEsgotada();
        // Rethrows the same object, caught by reference, so the mark set above goes with it.
        throw;
    }
}

void Comando::preparaEm(Fb& fb) {
    if (impl_->stmt) return;
    protegido([&] {
        Status st;
        const QByteArray texto = impl_->sqlMarcado.toUtf8();
        // Length 0 tells the engine that the text ends at its null byte. The prefetch brings the
        // descriptions with the prepare, sparing round trips for the calls below.
        impl_->stmt = fb.att->prepare(&st, fb.tra, 0, texto.constData(), SQL_DIALECT_V6,
                                      fb::IStatement::PREPARE_PREFETCH_METADATA);
        impl_->cursor = (impl_->stmt->getFlags(&st) & fb::IStatement::FLAG_HAS_CURSOR) != 0;
        impl_->ddl = impl_->stmt->getType(&st) == isc_info_sql_stmt_ddl;
        Ref<fb::IMessageMetadata> out(impl_->stmt->getOutputMetadata(&st));
        // saida stays null for a statement that returns no columns, and rodaEm goes by that.
        if (out->getCount(&st) > 0) impl_->saida = coageSaida(st, out.get());
    });
}

Resultado Comando::rodaEm(Fb& fb, const Parametros& p) {
    preparaEm(fb);
    fb::IAttachment* att = fb.att;
    fb::ITransaction* tra = fb.tra;

    Resultado r = protegido([&] {
        Status st;

        // Values in marker order: positional first, then by name.
        Ref<fb::IMessageMetadata> in(impl_->stmt->getInputMetadata(&st));
        const unsigned nIn = in->getCount(&st);
        QVector<QVariant> valores = p.posicionais();
        if (!impl_->nomes.isEmpty() && !p.nomeados().empty()) {
            // With "A = :X OR B = :X" and com("x", 5) the values become {5, 5}. A named value
            // replaces a positional one at its marker, the last given for a name wins, and a
            // marker without any is bound as NULL.
            valores.resize(impl_->nomes.size());
            for (int i = 0; i < impl_->nomes.size(); ++i)
                for (const auto& [nome, v] : p.nomeados())
                    if (nome == impl_->nomes[i]) valores[i] = v;
        }
        // Checked before the loops below, which index valores up to nIn.
        if (static_cast<unsigned>(valores.size()) != nIn) {
            throw Erro("Numero de parametros errado: " + std::to_string(valores.size()) + " para " +
                           std::to_string(nIn) + " em " + sql_.toStdString(),
                       "07001", {});
        }

        // Qt 6 holds an invalid date as a value: bound, it would be the engine's day zero
        // (17/11/1858), a date that no period or null check finds.
        for (QVariant& v : valores)
            if ((v.typeId() == QMetaType::QDate && !v.toDate().isValid()) ||
                (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()) ||
                (v.typeId() == QMetaType::QTime && !v.toTime().isValid()))
                v = QVariant();

        // The parameters are described by the values at hand rather than by the columns they go
        // to; the engine converts between the two.
        Ref<fb::IMetadataBuilder> b(in->getBuilder(&st));
        // Filled in the first pass and copied in the second: the encoded bytes of text and binary
        // values, and the ids of blobs already written.
        QVector<QByteArray> textos(static_cast<int>(nIn));
        std::vector<ISC_QUAD> blobs(nIn);
        for (unsigned i = 0; i < nIn; ++i) {
            const QVariant& v = valores[int(i)];
            const unsigned tipoOrig = in->getType(&st, i) & ~1u;
            // A NUMERIC(9,2) parameter is described with scale -2, under which an integer 5 would
            // be read as 0.05. With scale 0 it is 5.
            b->setScale(&st, i, 0);
            if (v.isNull()) {
                // A NULL has no bytes to convert, so the smallest varchar serves whatever the
                // target type is.
                b->setType(&st, i, SQL_VARYING + 1);
                b->setLength(&st, i, 1);
                b->setCharSet(&st, i, 4);
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Long:
                case QMetaType::Short:
                    b->setType(&st, i, SQL_INT64 + 1);
                    b->setLength(&st, i, sizeof(ISC_INT64));
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    // The engine would store an infinity that every later sum fails on.
                    if (!std::isfinite(v.toDouble()))
                        throw Erro("Valor numérico inválido (infinito ou NaN) no parâmetro " +
                                       std::to_string(i + 1) + " de: " + sql_.toStdString(),
                                   "22003", {});
                    b->setType(&st, i, SQL_DOUBLE + 1);
                    b->setLength(&st, i, sizeof(double));
                    break;
                case QMetaType::QDate:
                    b->setType(&st, i, SQL_TYPE_DATE + 1);
                    b->setLength(&st, i, sizeof(ISC_DATE));
                    break;
                case QMetaType::QTime:
                    b->setType(&st, i, SQL_TYPE_TIME + 1);
                    b->setLength(&st, i, sizeof(ISC_TIME));
                    break;
                case QMetaType::QDateTime:
                    b->setType(&st, i, SQL_TIMESTAMP + 1);
                    b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
                    break;
                default: {
                    const bool binario = v.typeId() == QMetaType::QByteArray;
                    textos[int(i)] = binario ? v.toByteArray() : v.toString().toUtf8();
                    // Up to 32000 bytes a value goes as a varchar even to a blob column, and the
                    // engine makes the blob; a longer one is written as a blob first and bound by
                    // its id.
                    if (tipoOrig == SQL_BLOB &&
                        textos[int(i)].size() > 32000) {  // beyond a varchar
                        blobs[i] = gravaBlob(st, att, tra, textos[int(i)]);
                        b->setType(&st, i, SQL_BLOB + 1);
                        b->setLength(&st, i, sizeof(ISC_QUAD));
                    } else {
                        b->setType(&st, i, SQL_VARYING + 1);
                        // The length is in bytes of UTF-8, not characters: "ação" has 4 characters
                        // and takes 6. An empty text is declared with 1, its real length being in
                        // the prefix.
                        b->setLength(
                            &st, i, static_cast<unsigned>(std::max<int>(1, textos[int(i)].size())));
                        b->setCharSet(&st, i, binario ? 1 : 4);
                    }
                }
            }
        }
        // Offsets are fixed only once every type and length is set, which is why the values are
        // written in a second pass.
        Ref<fb::IMessageMetadata> meta(b->getMetadata(&st));

        std::vector<unsigned char> bufIn(meta->getMessageLength(&st));
        for (unsigned i = 0; i < nIn; ++i) {
            const QVariant& v = valores[int(i)];
            unsigned char* pos = bufIn.data() + meta->getOffset(&st, i);
            auto* nulo = reinterpret_cast<short*>(bufIn.data() + meta->getNullOffset(&st, i));
            *nulo = v.isNull() ? -1 : 0;
            // The buffer starts zeroed, and the engine ignores the value of a parameter marked
            // null.
            if (v.isNull()) continue;
            // Goes by the type chosen in the first pass, so each value is written in the form and
            // size declared for it.
            switch (meta->getType(&st, i) & ~1u) {
                case SQL_INT64: {
                    const ISC_INT64 x = v.toLongLong();
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_DOUBLE: {
                    const double x = v.toDouble();
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_TYPE_DATE: {
                    const ISC_DATE x = codificaData(v.toDate());
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_TYPE_TIME: {
                    const ISC_TIME x = codificaHora(v.toTime());
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_TIMESTAMP: {
                    // Date and time are taken as the QDateTime shows them, with no change of time
                    // zone.
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP x{codificaData(dt.date()), codificaHora(dt.time())};
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_BLOB:
                    std::memcpy(pos, &blobs[i], sizeof(ISC_QUAD));
                    break;
                default: {
                    const QByteArray& t = textos[int(i)];
                    // The same layout leColuna reads: a two-byte length, then the bytes.
                    const auto len = static_cast<unsigned short>(t.size());
                    std::memcpy(pos, &len, 2);
                    std::memcpy(pos + 2, t.constData(), t.size());
                }
            }
        }

        QStringList colunas;
        std::vector<QVector<QVariant>> linhas;
        std::vector<bool> eraChar;
        fb::IMessageMetadata* out = impl_->saida;
        std::vector<unsigned char> bufOut;
        unsigned nOut = 0;
        if (out) {
            nOut = out->getCount(&st);
            bufOut.resize(out->getMessageLength(&st));
            // saida calls every CHAR a varying, so the statement's own description is asked which
            // columns need their padding cut.
            Ref<fb::IMessageMetadata> orig(impl_->stmt->getOutputMetadata(&st));
            for (unsigned i = 0; i < nOut; ++i) {
                colunas << QString::fromUtf8(out->getAlias(&st, i)).trimmed();
                eraChar.push_back((orig->getType(&st, i) & ~1u) == SQL_TEXT);
            }
        }
        // Turns the message now in bufOut into a row. It must run before the next fetch, which
        // overwrites the buffer.
        auto colhe = [&] {
            QVector<QVariant> l(static_cast<int>(nOut));
            for (unsigned i = 0; i < nOut; ++i)
                l[int(i)] = leColuna(st, out, i, bufOut.data(), att, tra, eraChar[i]);
            linhas.push_back(std::move(l));
        };

        std::int64_t afetadas = 0;
        if (impl_->cursor) {
            // Every row is read before returning, so the result does not depend on the cursor or
            // the transaction afterwards.
            Ref<fb::IResultSet> rs(
                impl_->stmt->openCursor(&st, tra, meta.get(), bufIn.data(), out, 0));
            while (rs->fetchNext(&st, bufOut.data()) == fb::IStatus::RESULT_OK) colhe();
            rs->close(&st);
            rs.p = nullptr;
        } else {
            impl_->stmt->execute(&st, tra, meta.get(), bufIn.data(), out,
                                 out ? bufOut.data() : nullptr);
            // Output without a cursor, as from a procedure that is executed, is a single message
            // and gives one row.
            if (out) colhe();
            // Counted on this path alone; a statement read through a cursor reports 0.
            afetadas = static_cast<std::int64_t>(impl_->stmt->getAffectedRecords(&st));
        }
        return Resultado(colunas, std::move(linhas), afetadas);
    });
    return r;
}

}  // namespace plat::db
