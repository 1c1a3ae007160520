VTSES ; Veltar reference server: one session job per client connection
 ; Reads request frames (docs/protocol.md), runs the operation and answers with one write.
 ; The session's state lives in the one local array %vt; a routine line run by Xecute never
 ; sees it (see VTXEC).
 quit
 ;
serve ; session job entry, started by the listener with the connection as principal device
 set $etrap="do last^VTSES"
 new %vt
 use $principal:(nowrap:znodelay:ioerror="TRAP":delimiter="":options="KEEPALIVE=1,KEEPIDLE=60,KEEPINTVL=10,KEEPCNT=6")
 do init
 for  do req
 quit
 ;
init ; loads the operation and class tables, registers the session for the stop command
 new i,t
 for i=1:1 set t=$text(ops+i) quit:t'[";;"  set %vt("op",$piece(t,";",3))=$piece(t,";",4,6)
 do load^VTCLS
 set ^|$$gld^VTSRV|VTJOB($job)=$horolog
 quit
 ;
ops ; operations: name;handler;fewest;most arguments ("" = any number)
 ;;CON;con^VTSES;1;1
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
req ; serves one request; an M error in it is answered with ER and the job goes on
 new $etrap,a,op,res
 set $etrap="do merr^VTSES zgoto "_$zlevel_":reqx^VTSES"
 do frame(.a)
 set op=$$op(.a)
 set @("res=$$"_op_"(.a)")
 do send($$f("OK")_res)
 if $get(%vt("bye")) do end
reqx ; continues here after an error answer
 quit
 ;
op(a) ; handler of the request's operation; checks the connection and the number of arguments
 new op,t,n
 set op=a(0),t=$get(%vt("op",op))
 if '$get(%vt("ns")),op'="CON" do fail(8,"Keine Verbindung: zuerst CON")
 if t="" do fail(2,"Unbekannte Operation: "_op)
 set n=a
 if n<$piece(t,";",2)!(($piece(t,";",3)'="")&(n>$piece(t,";",3))) do fail(7,"Falsche Anzahl Argumente: "_op)
 quit $piece(t,";",1)
 ;
frame(a) ; reads one request frame into a(0) (operation) and a(1..a) (arguments)
 new $etrap,hdr,pl
 set $etrap="do gone^VTSES"
 read hdr#8
 if $zeof!($length(hdr)<8) do gone
 if hdr'?8N!(hdr>1048576) do bad
 if +hdr=0 do bad
 read pl#hdr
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
 use $principal
 if $length(pl)>1048560 write $extract(100000000+$length(pl),2,9) write pl quit
 set x=$extract(100000000+$length(pl),2,9)_pl
 write x
 quit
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
 if $data(%vt("err")) set num=%vt("err"),text=%vt("err","t")
 else  set num=+$zstatus,text=$piece($zstatus,",",3,$length($zstatus,","))
 if num>8 do log^VTSRV("M-Fehler: "_$select($data(%vt("err")):num_","_text,1:$zstatus))
 kill %vt("err")
 ; an Xecute line that cleared the traps ends up here: its watchdog must not fire later
 set $ecode="",$ztimeout=-1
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
 set ns=$zconvert(a(1),"U"),gld=$$dir^VTSRV_"/"_ns_".gld"
 if $get(%vt("ns")) do fail(7,"Verbindung besteht bereits")
 if ns'?1.AN!'$$exists(gld) do fail(8,"Unbekannter Namensraum: "_a(1))
 set $zgbldir=gld,%vt("ns")=1
 kill ^VTMP($job)
 do log^VTSRV("Sitzung verbunden mit "_ns)
 quit $$f($job)
 ;
exists(file) ; 1 when the file exists
 new x
 set x=$zsearch("",255) ; a search for another name resets the stream; else a repeated name answers ""
 quit $zsearch(file,255)'=""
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
 new $etrap
 set $etrap="set $ecode="""" quit"
 kill ^|$$gld^VTSRV|VTJOB($job)
 if $get(%vt("ns")) kill ^VTMP($job)
 do drop^VTXEC
 quit
