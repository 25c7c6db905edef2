#!/usr/bin/env bash
# SIGTERM, as a logout or a shutdown sends it, reaches the real program at one moment ($2) of its
# life, $3 times: each time the program must end by itself with status 0, no box left waiting,
# having written the logoff row when someone had logged in, and the database must check clean.
set -euo pipefail
programa=${1:?caminho do calvira}
etapa=${2:?pergunta, criacao, login, tentativas, principal, modal, pedidos, impressora ou servidor}
vezes=${3:-5}
source "$(dirname "$0")/comum.sh"

banco() { echo "$TESSMOR_DIR/Dorvel/TESSMARONDO16.FDB"; }

# Up to the moment of the signal; the program runs as $pid on the root $TESSMOR_DIR.
chega_pergunta() { espera_janela "Calvira 16"; }
chega_criacao() {
  # No window manager: the keyboard may follow the pointer, so keep it over the window.
  xdotool mousemove 640 420
  janela_ativa "Calvira 16" >/dev/null
  xdotool key alt+s
  # The file appears as the creation begins; the schema takes a while longer.
  for _ in $(seq 1 300); do [ -e "$(banco)" ] && return 0; sleep 0.05; done
  echo "o banco nao comecou a ser criado" >&2
  return 1
}
chega_login() { espera_janela "Marondo 16-013"; }
# The fourth wrong password: in odd rounds with its first box open, "Número de tentativas
# esgotadas." still to come; in even rounds with that box open.
chega_tentativas() {
  local login c vez
  login=$(janela_ativa "Marondo 16-013")
  for vez in 1 2 3 4; do
    xdotool mousemove 640 420
    espera_teclado "$login"
    xdotool type --delay 20 "errado"
    xdotool key Return
    xdotool type --delay 20 "errada"
    xdotool key Return Return
    c=$(espera_caixa)  # "Usuário ou Senha -> Está Incorreta"
    [ "$vez" -eq 4 ] && [ $((n % 2)) -eq 1 ] && return 0
    xdotool mousemove --window "$c" 20 20
    espera_teclado "$c"
    xdotool key Return
    espera_sem_janela "$c"
  done
  espera_caixa >/dev/null
}
chega_principal() { entra_tessmor; }
chega_modal() {
  entra_tessmor
  xdotool mousemove 400 80
  ate_janela "key F3" "Calendario Tessmor"
}
chega_pedidos() {
  entra_tessmor
  # The order screen's picture, first of the tool bar; window names are patterns.
  ate_janela "mousemove 59 80 click 1" '\+\+\+-\+-'
}

# A counter sale whose receipt goes to a printer out of paper: its port a FIFO with a reader that
# never reads and a full pipe. The signal comes while the program waits on the port.
prepara_modelo_impressora() {
  isql-fb -q -user SYSDBA "$(banco)" <<'SQL'
insert into CONTCAIXA (CAIXA, NUMEDADOR) select 0, 0 from RDB$DATABASE
  where not exists (select 1 from CONTCAIXA);
update CONTCAIXA set CAIXA = 1, NUMEDADOR = 1;
insert into CONTDATA (CAIXA, DATA, ABERTURA, OPERADOR) values (1, current_date, 0, 'TESSMOR');
insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values ('000010', 'CHOPP', 5, '0');
update EMPRESA set SCC5 = 8;
insert into FORMAPAGA (CD, NOME, BX) select 1, 'DINHEIRO', 'S' from RDB$DATABASE
  where not exists (select 1 from FORMAPAGA where CD = 1);
commit;
SQL
  local setup=() i
  for i in $(seq 0 22); do setup[i]=""; done
  setup[6]=S
  setup[15]="Informa porta"
  printf '%s\r\n' "${setup[@]}" > "$TESSMOR_DIR/Dorvel/setup.INI"
}
prepara_impressora() {
  mkfifo -m 600 "$TESSMOR_DIR/cupom"
  exec 3<>"$TESSMOR_DIR/cupom"
  dd if=/dev/zero of="$TESSMOR_DIR/cupom" bs=4096 count=64 oflag=nonblock 2>/dev/null || true
  printf '\r\n%s\r\n' "$TESSMOR_DIR/cupom" > "$TESSMOR_DIR/Dorvel/portas.INI"
}
chega_impressora() {
  entra_tessmor
  ate_janela "mousemove 59 80 click 1" '\+\+\+-\+-'
  sleep 1
  xdotool type --delay 20 "000010"
  xdotool key Return
  sleep 1
  xdotool key F4
  sleep 1
  xdotool key F9
  sleep 1
  # Paid in cash: the amount the panel proposes, by a click on "Confirma pagamento".
  xdotool mousemove 488 743 click 1
  sleep 1
  xdotool key F7
  sleep 1
  for _ in $(seq 1 300); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "$TESSMOR_DIR/cupom" && return 0
    sleep 0.05
  done
  echo "a venda nao chegou a porta do cupom" >&2
  return 1
}

# The database on a server of the stage's own, which stops answering (its processes stopped, as
# with a cable pulled) after the login; the signal comes while the order screen's first read
# waits on it. The bound on a call is set far off, so that only the signal can end the wait.
servidor_fb=$(dirname "$0")/../../scripts/fb-server
# Every process of the server's session: runuser and the server, which has a group of its own.
sinal_servidor() {
  local p
  for p in $(ps -s "$(cat "$tmp/fb/server.pid")" -o pid=); do kill "-$1" "$p"; done
}
fim_servidor() {
  local rc=$?
  if [ -f "$tmp/fb/server.pid" ]; then
    sinal_servidor CONT 2>/dev/null || true
    "$servidor_fb" stop "$tmp/fb" || true
  fi
  termina "$rc"
}
prepara_modelo_servidor() {
  chmod 755 "$tmp"
  trap fim_servidor EXIT
  eval "$("$servidor_fb" start "$tmp/fb")"
}
prepara_servidor() {
  local arquivo=$CALVIRA_FB_PASTA/raiz$n.fdb conf=$TESSMOR_DIR/instalacao.conf
  cp "$(banco)" "$arquivo"
  chown firebird:firebird "$arquivo"
  usado=(-user SYSDBA -password "$CALVIRA_FB_SENHA" "$CALVIRA_FB_HOST:$arquivo")
  printf '%s\r\n' "$CALVIRA_FB_HOST" > "$TESSMOR_DIR/Dorvel/SetupRede.Ini"
  sed -i '/^\(CaminhoBancoServidor\|SenhaAdministrador\|LimiteRespostaServidor\)=/d' "$conf"
  printf '%s\r\n' "CaminhoBancoServidor=$arquivo" "SenhaAdministrador=$CALVIRA_FB_SENHA" \
    "LimiteRespostaServidor=3600" >> "$conf"
}
# A request of the program that the frozen server has not read: its socket's receive queue.
pedido_parado() {
  local porta=${CALVIRA_FB_HOST#*/}
  ss -Htn state established "( sport = :$porta )" | awk '$1 > 0 { achou = 1 } END { exit !achou }'
}
chega_servidor() {
  entra_tessmor
  sinal_servidor STOP
  # The picture of the order screen, clicked again until the click is taken.
  for _ in $(seq 1 20); do
    xdotool mousemove 59 80 click 1
    for _ in $(seq 1 30); do pedido_parado && return 0; sleep 0.1; done
  done
  echo "o programa nao chegou a esperar o servidor" >&2
  return 1
}
depois_servidor() {
  sinal_servidor CONT
  grep -q "a saída do programa não foi registrada" "$tmp/saida.log" ||
    { echo "vez $n: sem aviso da saida nao registrada" >&2; exit 1; }
  # The login went to the server's database, and nothing to the local one.
  [ "$(historico "${usado[@]}" | grep -c "TESSMOR *|Entrou Programa")" -eq 1 ] ||
    { echo "vez $n: o login nao esta no banco do servidor" >&2; exit 1; }
  [ -z "$(historico | grep TESSMOR)" ] || { echo "vez $n: o banco local foi usado" >&2; exit 1; }
}

# The bound only stops a program that hangs or waits on a box: it ends at once when it works.
espera_fim() {
  for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  echo "o programa nao terminou; janelas abertas:" >&2
  for j in $(xdotool search --onlyvisible --name "" 2>/dev/null); do
    xdotool getwindowname "$j" >&2 || true
  done
  return 1
}

# A root with its database, made once by the program itself, for the moments after creation.
if [ "$etapa" != pergunta ] && [ "$etapa" != criacao ]; then
  export TESSMOR_DIR=$tmp/modelo
  "$programa" >"$tmp/modelo.log" 2>&1 &
  pid=$!
  chega_criacao
  espera_janela "Marondo 16-013"
  kill -TERM "$pid"
  espera_fim
  wait "$pid" || { echo "o modelo nao terminou bem" >&2; exit 1; }
  pid=""
  if declare -F "prepara_modelo_$etapa" >/dev/null; then "prepara_modelo_$etapa"; fi
fi

for n in $(seq 1 "$vezes"); do
  export TESSMOR_DIR=$tmp/raiz$n
  # isql's and gfix's user and database for the round's checks: the one the program used.
  usado=(-user SYSDBA "$(banco)")
  [ -d "$tmp/modelo" ] && cp -a "$tmp/modelo" "$TESSMOR_DIR"
  if declare -F "prepara_$etapa" >/dev/null; then "prepara_$etapa"; fi
  "$programa" >"$tmp/saida.log" 2>&1 3<&- &
  pid=$!
  "chega_$etapa"
  kill -TERM "$pid"
  espera_fim
  rc=0
  wait "$pid" || rc=$?
  pid=""
  exec 3>&-
  cat "$tmp/saida.log"
  [ "$rc" -eq 0 ] || { echo "vez $n: saiu com $rc" >&2; exit 1; }
  if declare -F "depois_$etapa" >/dev/null; then "depois_$etapa"; fi
  case $etapa in
    pergunta)
      [ ! -e "$(banco)" ] || { echo "vez $n: criou o banco sem resposta" >&2; exit 1; }
      ;;
    *)
      erros=$(gfix -v -full "${usado[@]}" 2>&1) || true
      [ -z "$erros" ] || { echo "vez $n: gfix: $erros" >&2; exit 1; }
      ;;
  esac
  case $etapa in
    principal | modal | pedidos | impressora)
      saidas=$(historico | grep -c "TESSMOR *|Saiu Programa" || true)
      [ "$saidas" -eq 1 ] || { echo "vez $n: $saidas linhas 'Saiu Programa'" >&2; exit 1; }
      ;;
  esac
  if [ "$etapa" = impressora ]; then
    vendas=$(isql-fb -q -user SYSDBA "$(banco)" <<< "set heading off; select count(*) from FATURA;" | tr -dc '0-9')
    [ "$vendas" = 1 ] || { echo "vez $n: $vendas vendas gravadas" >&2; exit 1; }
  fi
  rm -rf "$TESSMOR_DIR"
done
echo "$vezes passed, 0 failed"
