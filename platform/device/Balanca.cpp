/*
 * Asks a serial scale for its weight and emits each reading it can parse. pede sends the model's
 * request byte and starts the time-out; chegou gathers bytes until a frame is whole, and expirou
 * ends a request left unanswered. aguardando_ marks a request under way. With monitoring on, both
 * endings schedule the next request, so readings follow one another without overlapping.
 */
#include "platform/device/Balanca.h"

namespace plat::device {

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr int kIntervaloMonitor = 200;

}  // namespace

// The pointer is into a static table and stays valid; null means the model has no row, which ativa
// refuses.
const ProtocoloBalanca* Protocolo(ModeloBalanca m) {
    struct Linha {
        ModeloBalanca modelo;
        ProtocoloBalanca p;
    };
    static const Linha tabela[] = {
        {ModeloBalanca::Filizola, {0x05, 3}},   {ModeloBalanca::Toledo, {0x05, 3}},
        {ModeloBalanca::Toledo2180, {0x05, 3}}, {ModeloBalanca::Urano, {0x05, 3}},
        {ModeloBalanca::LucasTec, {0x05, 3}},   {ModeloBalanca::Magna, {0x05, 3}},
        {ModeloBalanca::Digitron, {0x05, 3}},   {ModeloBalanca::Magellan, {0x05, 3}},
        {ModeloBalanca::UranoPOP, {0x05, 3}},   {ModeloBalanca::Lider, {0x05, 3}},
    };
    for (const Linha& l : tabela)
        if (l.modelo == m) return &l.p;
    return nullptr;
}

// Takes the text between the last STX and the ETX after it. With 3 places, "01250" gives 1250,
// then 125, 12.5 and 1.25; "-0050" gives -0.05. Nine digits at most, so the conversion cannot
// overflow.
std::optional<double> InterpretaPeso(const QByteArray& resposta, const ProtocoloBalanca& p) {
    const int inicio = resposta.lastIndexOf(STX);
    if (inicio < 0) return std::nullopt;
    const int fim = resposta.indexOf(ETX, inicio + 1);
    if (fim < 0) return std::nullopt;
    const QByteArray corpo = resposta.mid(inicio + 1, fim - inicio - 1).trimmed();
    const bool negativo = corpo.startsWith('-');
    const QByteArray digitos = negativo ? corpo.mid(1) : corpo;
    if (digitos.isEmpty() || digitos.size() > 9) return std::nullopt;
    for (char c : digitos)
        if (c < '0' || c > '9') return std::nullopt;  // "IIIII" unstable, "SSSSS" overload...
    double v = digitos.toLongLong();
    for (int i = 0; i < p.casas; ++i) v /= 10;
    return negativo ? -v : v;
}

Balanca::Balanca(QObject* pai) : QObject(pai) {
    espera_.setSingleShot(true);
    proxima_.setSingleShot(true);
    connect(&espera_, &QTimer::timeout, this, &Balanca::expirou);
    connect(&proxima_, &QTimer::timeout, this, &Balanca::pede);
}

Balanca::~Balanca() = default;

// Only stored: an open port keeps its settings until ativa runs again.
void Balanca::configura(ModeloBalanca modelo, const ConfigSerial& serial) {
    modelo_ = modelo;
    serial_ = serial;
}

bool Balanca::ativa(QString* erro) {
    // Closes the port first, so the same device can be opened again and no half-received reply
    // carries over.
    desativa();
    if (!Protocolo(modelo_)) {
        if (erro) *erro = QStringLiteral("Nenhuma balança escolhida");
        return false;
    }
    porta_ = AbreSerial(serial_, erro);
    if (!porta_) return false;
    connect(porta_.get(), &QSerialPort::readyRead, this, &Balanca::chegou);
    return true;
}

void Balanca::desativa() {
    espera_.stop();
    proxima_.stop();
    aguardando_ = false;
    recebido_.clear();
    porta_.reset();
}

// During a request only the time is kept, for the next one; the running time-out is unchanged.
void Balanca::lePeso(int tempoMs) {
    tempoMs_ = tempoMs;
    if (!aguardando_) pede();
}

// Turning it on sends nothing by itself: the cycle starts when a reading ends. Turning it off lets
// a request under way finish.
void Balanca::defineMonitorar(bool monitorar) {
    monitorar_ = monitorar;
    if (!monitorar_) proxima_.stop();
}

void Balanca::pede() {
    const ProtocoloBalanca* p = Protocolo(modelo_);
    if (!porta_ || !p) return;
    recebido_.clear();
    aguardando_ = true;
    porta_->write(&p->pedido, 1);
    porta_->flush();  // out now, without waiting for the event loop
    espera_.start(tempoMs_);
}

void Balanca::chegou() {
    if (!porta_) return;
    recebido_ += porta_->readAll();
    if (!aguardando_) {
        // Bytes that arrive with no request pending, such as a reply later than its time-out, must
        // not pass for the next answer.
        recebido_.clear();
        return;
    }
    // Wait for the whole frame; a reply that is never complete ends at the time-out.
    const int inicio = recebido_.lastIndexOf(STX);
    if (inicio < 0 || recebido_.indexOf(ETX, inicio + 1) < 0) {
        if (recebido_.size() > 256) recebido_.clear();
        return;
    }
    const auto kg = InterpretaPeso(recebido_, *Protocolo(modelo_));
    // The state is settled before the signal, so a slot that calls lePeso starts a new request. A
    // whole frame without a valid weight ends the request too, with no signal.
    espera_.stop();
    aguardando_ = false;
    recebido_.clear();
    if (monitorar_) proxima_.start(kIntervaloMonitor);
    if (kg) emit peso(*kg);
}

void Balanca::expirou() {
    aguardando_ = false;
    recebido_.clear();
    // A silent scale does not stop the monitoring; a single reading just ends, with no signal.
    if (monitorar_ && porta_) proxima_.start(kIntervaloMonitor);
}

}  // namespace plat::device
