VTSES ; Veltar reference server: one session job per client connection
 ; Reads request frames (docs/protocol.md), runs the operation and answers with one write.
 ; The session's state lives in the one local array %vt; a routine line run by Xecute never
 ; sees it (see VTXEC). The connection is the socket device "veltar-client", never the job's
 ; principal device (see VTSRV).
 quit
 ;
spare(lpid) ; session job entry: waits for the connection the listener lpid passes, then serves it
 set $etrap="do last^VTSES"
 new %vt
 do take(lpid)
 if $$job^VTSRV(lpid) ; the next job to wait for a connection
 do init
 for  do req
 quit
 ;
take(lpid) ; waits for the connection; ends quietly when the listener is gone or sends this job away
 ; It reports on the listener's local socket, which passes the client connection (WRITE /PASS).
 new $etrap,dev,h
 set $etrap="halt",dev=$$dev
 open dev:(connect=$$sock^VTSRV_":LOCAL":attach="listener":ioerror="TRAP"):10:"SOCKET"
 else  halt
 use dev
 for  write /accept(.h,lpid,10) quit:$test  halt:'$zgetjpi(lpid,"ISPROCALIVE")
 use dev:(attach=h)
 close dev:(socket="listener")
 set %vt("h")=h
 use dev:(socket=h)
 use dev:(nowrap:znodelay:ioerror="TRAP":delimiter="":options="KEEPALIVE=1,KEEPIDLE=60,KEEPINTVL=10,KEEPCNT=6")
 quit
 ;
dev() ; the session's connection device
 quit "veltar-client"
 ;
init ; loads the operation and class tables, registers the session (for the stop command and the session limit)
 new i,t
 for i=1:1 set t=$text(ops+i) quit:t'[";;"  set %vt("op",$piece(t,";",3))=$piece(t,";",4,6)
 do load^VTCLS
 set %vt("idle")=$$limit^VTSRV("IDLE")
 if '$$register do full
 quit
 ;
ops ; operations: name;handler;fewest;most arguments ("" = any number)
 ;;CON;con^VTSES;0;1
 ;;NEW;new^VTOBJ;1;1
 ;;OPN;open^VTOBJ;2;2
 ;;GET;get^VTOBJ;2;2
 ;;SET;set^VTOBJ;3;3
 ;;CAL;call^VTOBJ;2;
 ;;RSO;open^VTRS;2;2
 ;;RSX;exec^VTRS;1;
 ;;RSF;fetch^VTRS;1;1
 ;;RSS;stream^VTRS;1;1
 ;;RSC;close^VTRS;1;1
 ;;BYE;bye^VTSES;0;0
 ;
register() ; 1 when the session is registered; 0 when the server already has all the sessions it may have
 new n,j,ok
 lock +^|$$gld^VTSRV|VTJOB:10
 set n=0,j="" for  set j=$order(^|$$gld^VTSRV|VTJOB(j)) quit:j=""  set n=n+1
 set ok=n<$$limit^VTSRV("SESSIONS")
 if ok set ^|$$gld^VTSRV|VTJOB($job)=$horolog
 lock -^|$$gld^VTSRV|VTJOB
 quit ok
 ;
full ; refuses the connection: its first request is answered with error 9, then the session ends
 new a
 set %vt("idle")=5
 do frame(.a)
 do log^VTSRV("Verbindung abgewiesen: schon "_$$limit^VTSRV("SESSIONS")_" Sitzungen")
 do send($$f("ER")_$$f(9)_$$f("Zu viele Sitzungen: der Server bedient hoechstens "_$$limit^VTSRV("SESSIONS")))
 halt
 ;
req ; serves one request; an M error in it is answered with ER and the job goes on
 new $etrap,a,op,res
 set $etrap="do merr^VTSES zgoto "_$zlevel_":reqx^VTSES"
 if $get(%vt("busy")) do left
 do frame(.a)
 set op=$$op(.a),%vt("busy")=1
 set @("res=$$"_op_"(.a)")
 if $data(%vt("saved")) do left
 kill %vt("busy")
 view "JNLWAIT" ; what the answer reports done is in the journal on disk (a full disk fails here)
 do send($$f("OK")_res)
 if $get(%vt("bye")) do end
reqx ; continues here after an error answer
 quit
 ;
left ; a routine line jumped out of its runner (ZGOTO): undo it and answer error 10
 kill %vt("busy")
 if $data(%vt("saved")) do undo^VTXEC(1)
 do fail(10,"Die Zeile hat die Anfrage verlassen (ZGOTO)")
 quit
 ;
op(a) ; handler of the request's operation; checks the connection and the number of arguments
 new op,t,n
 set op=a(0),t=$get(%vt("op",op))
 if '$get(%vt("ns")),op'="CON" do fail(8,"Keine Verbindung: zuerst CON")
 if t="" do fail(2,"Unbekannte Operation: "_$$short^VTUTL(op))
 set n=a
 if n<$piece(t,";",2)!(($piece(t,";",3)'="")&(n>$piece(t,";",3))) do fail(7,"Falsche Anzahl Argumente: "_op)
 quit $piece(t,";",1)
 ;
frame(a) ; reads one request frame into a(0) (operation) and a(1..a) (arguments)
 ; Nothing within the idle limit, or a frame that stops midway for that long, ends the session.
 new $etrap,hdr,pl
 set $etrap="do gone^VTSES"
 use $$dev
 read hdr#8:%vt("idle")
 if '$test,'$zeof do idle
 if $zeof!($length(hdr)<8) do gone
 if hdr'?8N!(hdr>1048576) do bad
 if +hdr=0 do bad
 read pl#hdr:%vt("idle")
 if '$test,'$zeof do idle
 if $zeof!($length(pl)<hdr) do gone
 if '$$split(pl,.a) do bad
 quit
 ;
split(pl,a) ; splits a payload into its fields; 0 when it does not parse
 new p,c,l,n
 kill a
 set p=1,n=-1
 for  quit:p>$length(pl)  set c=$find(pl,":",p) quit:'c  set l=$extract(pl,p,c-2) quit:l'?1.7N  quit:c+l-1>$length(pl)  set n=n+1,a(n)=$extract(pl,c,c+l-1),p=c+l
 set a=n
 quit (p>$length(pl))&(n>-1)
 ;
f(v) ; one field in wire form: length, colon, bytes
 quit $length(v)_":"_v
 ;
send(pl) ; writes one answer frame; a broken connection ends the session quietly
 new $etrap,x
 set $etrap="do gone^VTSES"
 use $$dev
 if $length(pl)>1048560 write $extract(100000000+$length(pl),2,9) write pl quit
 set x=$extract(100000000+$length(pl),2,9)_pl
 write x
 quit
 ;
park ; the connection leaves the job's devices while a line runs (into the socket pool): a line cannot write to it
 use $$dev:(detach=%vt("h"))
 quit
 ;
unpark ; takes the connection back after a line, also when the line closed the device; without it the session ends
 new $etrap,d
 set $etrap="do gone^VTSES",d=$$dev
 open d:::"SOCKET"
 use d:(attach=%vt("h"))
 quit
 ;
closed(h) ; 1 when the client has closed the parked connection h or sent something while its line runs
 new io,k
 set io=$io
 use $$dev:(attach=h) write /wait(0,"READ") set k=$key use $$dev:(detach=h)
 use io
 quit k'=""
 ;
fail(num,text) ; raises a server error: the request is answered with ER num text
 set %vt("err")=num,%vt("err","t")=text
 set $ecode=",U"_num_","
 quit
 ;
mfail(zs) ; raises an M error given as its $ZSTATUS (an error inside an Xecute line)
 do fail(+zs,$piece(zs,",",3,$length(zs,",")))
 quit
 ;
merr ; error trap of a request: answers ER; errors 1 and 8 also end the session
 new num,text
 if $data(%vt("saved")) do undo^VTXEC(1)
 if $tlevel trollback
 if $data(%vt("err")) set num=%vt("err"),text=%vt("err","t")
 else  set num=+$zstatus,text=$piece($zstatus,",",3,$length($zstatus,","))
 if num>10 do log^VTSRV("M-Fehler: "_$select($data(%vt("err")):num_","_text,1:$zstatus))
 kill %vt("err"),%vt("busy")
 set $ecode=""
 do send($$f("ER")_$$f(num)_$$f(text))
 if (num=1)!(num=8) do end
 quit
 ;
bad ; malformed frame: answer error 1 and end
 do send($$f("ER")_$$f(1)_$$f("Fehlerhafter Rahmen"))
 do end
 quit
 ;
con(a) ; CON namespace: connects the session to the namespace's global directory
 new ns,gld
 set ns=$zconvert($get(a(1)),"U")
 if $get(%vt("ns")) do fail(7,"Verbindung besteht bereits")
 if ns="" do fail(8,"Kein Namensraum angegeben")
 if ns'?1.AN!($length(ns)>31) do fail(8,"Unbekannter Namensraum: "_$$short^VTUTL(a(1)))
 set gld=$$dir^VTSRV_"/"_ns_".gld"
 if '$$exists^VTSRV(gld) do fail(8,"Unbekannter Namensraum: "_a(1))
 set $zgbldir=gld,%vt("ns")=1
 set ^|$$gld^VTSRV|VTJOB($job,"ns")=gld
 kill ^VTMP($job)
 do log^VTSRV("Sitzung verbunden mit "_ns_" von "_$zsocket($$dev,"REMOTEADDRESS",0))
 quit $$f($job)
 ;
bye(a) ; BYE: answered OK, then the session ends
 set %vt("bye")=1
 quit ""
 ;
end ; ends the session: clean up and halt (closing the connection)
 do clean
 do log^VTSRV("Sitzung beendet")
 halt
 ;
idle ; no request within the idle limit: end the session
 do clean
 do log^VTSRV("Sitzung beendet: keine vollstaendige Anfrage in "_%vt("idle")_" Sekunden")
 halt
 ;
dmode ; direct mode outside a line, or a line that keeps breaking: end the session
 set $etrap="halt"
 do clean
 do log^VTSRV("Sitzung beendet: Direktmodus")
 halt
 ;
gone ; the connection broke or the client went away: end quietly
 set $etrap="halt"
 do clean
 do log^VTSRV("Sitzung beendet (Verbindung getrennt)")
 halt
 ;
last ; last-resort trap of the session job: log, clean up, halt; never direct mode
 set $etrap="halt"
 do log^VTSRV("Sitzung abgebrochen: "_$zstatus)
 do clean
 halt
 ;
clean ; removes the session's scratch data, registration and Xecute capture file
 ; (also from within a line, which keeps %vt out of sight)
 new $etrap
 set $etrap="set $ecode="""" quit"
 if $tlevel trollback
 do remove^VTSRV($job)
 quit
