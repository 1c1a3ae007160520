VTSRV ; Veltar reference server: the listener, the supervision of the sessions, the server log
 ; The listener accepts the client connections on the server port and passes each one (WRITE
 ; /PASS over a local socket) to a session job that already waits for it (spare^VTSES), so
 ; that $J is the session's number and the connection is never the job's principal device:
 ; direct mode and the shell of a routine line stay off the wire. A session job that takes a
 ; connection starts the next waiting job itself, so a burst is served by jobs started in
 ; parallel while the listener only accepts and passes. Once a second the listener also clears
 ; up after sessions that ended without doing so and stops lines that outrun every limit.
 ;
 ; Two socket devices: "veltar-listener" listens on the server port; "veltar-spares" listens
 ; on DIR/sessions.sock and holds a connection from every waiting job. (GT.M's WRITE /WAIT
 ; stalls on a device with two listening sockets, hence two devices.) The listener's state
 ; l: l("idle",n) the connections of waiting jobs, l("pend",n) client connections waiting in
 ; the socket pool, l("spawned"), l("pass"), l("tick") $ZUT of the last start of a job,
 ; hand-over and periodic check.
 quit
 ;
start ; listener entry: mumps -run start^VTSRV address port
 new dev,host,port,l,i
 set $etrap="do fatal^VTSRV"
 set host=$piece($zcmdline," ",1),port=$piece($zcmdline," ",2)
 if port'?1.5N!(port<1)!(port>65535) do log("Listener: falscher Port "_port) zhalt 2
 set dev="veltar-listener"
 ; GT.M listens on every address; the wanted address is enforced per connection (ours)
 open dev:(listen=port_":TCP":attach="listener":ioerror="TRAP"):10:"SOCKET"
 else  do log("Listener: Port "_port_" ist belegt") zhalt 3
 use dev write /listen($$backlog)
 do local,pidfile,dminput
 set (l("spawned"),l("pass"))=0,l("tick")=$zut
 for i=1:1:$$spares do spawn(.l)
 do log("Listener "_$job_" bereit auf "_host_":"_port)
 for  do wait(dev,host,.l)
 quit
 ;
wait(dev,host,l) ; waits for a connection, passes what waits, and does the periodic checks
 ; While clients wait for a job it looks for waiting jobs every 10 ms. GT.M keeps at most 64
 ; sockets in a device, the socket pool included: with 32 clients in the pool, the next ones
 ; wait in the port's queue until jobs have taken some.
 new $etrap,key,h
 set $etrap="do lerr^VTSRV($get(dev),$get(h)) zgoto "_$zlevel_":waitx^VTSRV"
 if $$count(.l,"pend")'<32 hang 0.01
 else  use dev write /wait($select($data(l("pend")):0.01,1:1)) set key=$key,h=$piece(key,"|",2) if $piece(key,"|")="CONNECT" do connect(dev,h,host,.l,$piece(key,"|",3))
 set h=""
 do report(.l),dispatch(.l)
waitx ; continues here also after an error while accepting
 if $zut-l("tick")>999999 do tick(.l)
 quit
 ;
connect(dev,h,host,l,from) ; a new client connection: into the socket pool until a job takes it
 if '$$ours(dev,h,host) do refuse(dev,h,from) quit
 use dev:(detach=h)
 set l("pend",$increment(l("n")))=h
 quit
 ;
report(l) ; takes note of jobs that report for work (beyond 48 waiting they are sent away) and of waiting jobs that ended
 new key,h
 use "veltar-spares"
 for  write /wait(0) set key=$key,h=$piece(key,"|",2) quit:key=""  do
 . if $piece(key,"|")'="CONNECT" do lost(h,.l) quit
 . if $$count(.l,"idle")<48 set l("idle",$increment(l("n")))=h quit
 . do shut(h)
 quit
 ;
lost(h,l) ; the connection of a waiting job ended (the job is gone): forget it
 new i
 set i="" for  set i=$order(l("idle",i)) quit:i=""  if l("idle",i)=h kill l("idle",i) quit
 do shut(h)
 quit
 ;
count(l,what) ; the number of waiting jobs ("idle") or waiting clients ("pend")
 new i,n
 set n=0,i="" for  set i=$order(l(what,i)) quit:i=""  set n=n+1
 quit n
 ;
dispatch(l) ; hands waiting clients to waiting jobs; while clients wait for none, starts a job
 ; every 10 ms besides those that the sessions start
 new p,i
 for  set p=$order(l("pend","")),i=$order(l("idle","")) quit:(p="")!(i="")  do pass(.l,p,i)
 if $data(l("pend")),$zut-l("spawned")>10000 do spawn(.l)
 quit
 ;
pass(l,p,i) ; passes client p to waiting job i; a job that does not take it is dropped
 new s,ok
 set s=l("idle",i),ok=$$give(s,l("pend",p))
 kill l("idle",i)
 do shut(s)
 if ok kill l("pend",p) set l("pass")=$zut
 quit
 ;
give(s,h) ; 1 when the job on connection s took the client connection h
 new $etrap
 set $etrap="set $ecode="""" quit:$quit 0 quit"
 use "veltar-spares":(socket=s) write /pass(,2,h)
 quit $test
 ;
shut(h) ; closes one socket of the spares device, whatever state it is in
 new $etrap
 set $etrap="set $ecode="""" quit"
 close "veltar-spares":(socket=h)
 quit
 ;
spawn(l) ; starts one session job that waits for a connection
 set l("spawned")=$zut
 if $$job($job)
 quit
 ;
job(lpid) ; starts a session job for the listener lpid; 1 when it started
 ; Its principal device reads session.in (the way back out of direct mode) and writes nowhere.
 new in
 set in=$$subst^VTUTL($$dir_"/session.in","""","""""")
 job @("spare^VTSES("_lpid_"):(input="""_in_""":output=""/dev/null"":error=""/dev/null""):10")
 quit $test
 ;
tick(l) ; once a second: the owner, sessions that left things behind, runaway lines, enough waiting jobs
 ; After a burst more jobs wait than needed: they are sent away.
 new $etrap,n,i
 set $etrap="do log^VTSRV(""Listener: ""_$zstatus) set $ecode="""" quit"
 set l("tick")=$zut
 do owner,watch
 quit:$data(l("pend"))!($zut-l("pass")'>2000000)
 set n=$$count(.l,"idle")
 if n<$$spares do spawn(.l)
 for n=n:-1:$$spares+1 set i=$order(l("idle",""),-1) do shut(l("idle",i)) kill l("idle",i)
 quit
 ;
watch ; clears up after ended sessions; stops a session whose line outran its limit by 10 seconds
 new j,t,x
 set j="" for  set j=$order(^|$$gld|VTJOB(j)) quit:j=""  do
 . if '$zgetjpi(j,"ISPROCALIVE") do reap(j) quit
 . set t=$get(^|$$gld|VTJOB(j,"line")) quit:t=""
 . quit:$zut-t<(($$limit("LINE")+10)*1000000)
 . if '$data(^|$$gld|VTJOB(j,"stop")) set ^|$$gld|VTJOB(j,"stop")=$zut do log("Sitzung "_j_" wird beendet: die Zeile laeuft zu lange")
 . set x=$zsigproc(j,15)
 quit
 ;
reap(j) ; clears up after a session job that ended without doing so
 do remove(j)
 do log("Sitzung "_j_" endete ohne aufzuraeumen: aufgeraeumt")
 quit
 ;
remove(j) ; removes what session job j leaves: its scratch data, registration and capture files
 new ns,f
 set ns=$get(^|$$gld|VTJOB(j,"ns"))
 if ns'="" kill ^|ns|VTMP(j)
 kill ^|$$gld|VTJOB(j)
 for f=$$capture^VTXEC(j,1),$$capture^VTXEC(j,2) close f do delete(f)
 quit
 ;
delete(f) ; deletes a file when it exists
 new $etrap
 set $etrap="set $ecode="""" quit"
 quit:'$$exists(f)
 open f:(readonly):1 close:$test f:(delete)
 quit
 ;
exists(f) ; 1 when the file exists
 new x
 set x=$zsearch("",255) ; a search for another name resets the stream; else a repeated name answers ""
 quit $zsearch(f,255)'=""
 ;
local ; opens the local socket on which session jobs report for work
 new f
 set f=$$sock
 if $length(f)>100 do log("Listener: Pfad zu lang fuer den lokalen Socket: "_f) zhalt 3
 do delete(f)
 open "veltar-spares":(listen=f_":LOCAL":attach="spares":ioerror="TRAP"):10:"SOCKET"
 else  do log("Listener: lokaler Socket "_f_" nicht verfuegbar") zhalt 3
 use "veltar-spares" write /listen(64)
 quit
 ;
sock() ; the path of the listener's local socket
 quit $$dir_"/sessions.sock"
 ;
dminput ; writes the principal input of the session jobs: direct mode reads this line and leaves
 new f
 set f=$$dir_"/session.in"
 open f:(newversion) use f write "ZGOTO $$back^VTXEC:brk^VTXEC",! close f
 quit
 ;
ours(dev,h,host) ; 1 when the connection came in on the address the server was started for
 new addr
 quit:(host="0.0.0.0")!(host="::") 1
 set addr=$$plain($zsocket(dev,"LOCALADDRESS",$zsocket(dev,"INDEX",h)))
 quit:$$loop(host) $$loop(addr)
 quit addr=host
 ;
plain(addr) ; IPv4 address without its IPv6 mapping prefix
 quit $select($extract(addr,1,7)="::ffff:":$extract(addr,8,$length(addr)),1:addr)
 ;
loop(addr) ; 1 for a loopback address
 quit (addr="::1")!($piece(addr,".",1)="127")
 ;
refuse(dev,h,from) ; closes a connection that is not served
 new $etrap
 set $etrap="set $ecode="""" quit"
 close dev:(socket=h)
 do log("Verbindung abgewiesen: "_from)
 quit
 ;
owner ; ends the listener when the process it serves (VELTAR_OWNER_PID, a test) is gone
 new pid
 set pid=$ztrnlnm("VELTAR_OWNER_PID")
 quit:pid'?1.N
 quit:$zgetjpi(pid,"ISPROCALIVE")
 do log("Listener beendet: Prozess "_pid_" laeuft nicht mehr")
 halt
 ;
lerr(dev,h) ; error while accepting: log it, close the connection, pause briefly so a lasting fault cannot spin
 do log("Listener: "_$zstatus)
 set $ecode=""
 if h'="" do refuse(dev,h,"Fehler")
 hang 0.1
 quit
 ;
fatal ; last-resort trap of the listener: log and end
 set $etrap="zhalt 4"
 do log("Listener beendet: "_$zstatus)
 zhalt 4
 ;
pidfile ; writes the listener's process id for the server script
 new f
 set f=$$dir_"/listener.pid"
 open f:(newversion) use f write $job,! close f
 quit
 ;
backlog() ; connections the system queues for the listener while it is busy
 quit 1024
 ;
spares() ; session jobs kept waiting for a connection
 quit 8
 ;
limit(name) ; a limit of the server: VELTAR_<name>_LIMIT from the environment, else its default
 ; IDLE seconds without a request, SESSIONS sessions at once, LINE seconds a routine line may run
 new v
 set v=$ztrnlnm("VELTAR_"_name_"_LIMIT")
 quit:v?1.6N&(v>0) +v
 quit $select(name="IDLE":3600,name="SESSIONS":500,1:120)
 ;
dir() ; the server's data folder
 quit $ztrnlnm("VELTAR_SERVER_DIR")
 ;
gld() ; the server's own global directory (sessions switch to their namespace's)
 quit $ztrnlnm("gtmgbldir")
 ;
log(text) ; appends one line to the server log; the lock keeps lines of parallel jobs apart
 new $etrap,io,f
 set io=$io,$etrap="set $ecode="""" use io quit"
 set f=$$dir_"/server.log"
 lock +^|$$gld|VTLOG:2
 open f:(append) use f
 write $zdate($horolog,"YEAR-MM-DD 24:60:SS")," [",$job,"] ",$translate(text,$char(10,13),"  "),!
 close f
 lock -^|$$gld|VTLOG
 use io
 quit
