VTSRV ; Veltar reference server: the listener and the server log
 ; The listener accepts the client connections on the server port and hands each one to a
 ; session job of its own (serve^VTSES), so that $J is the session's number.
 quit
 ;
start ; listener entry: mumps -run start^VTSRV address port
 new dev,host,port
 set $etrap="do fatal^VTSRV"
 set host=$piece($zcmdline," ",1),port=$piece($zcmdline," ",2)
 if port'?1.5N!(port<1)!(port>65535) do log("Listener: falscher Port "_port) zhalt 2
 set dev="veltar-listener"
 ; GT.M listens on every address; the wanted address is enforced per connection (ours)
 open dev:(listen=port_":TCP":attach="listener":ioerror="TRAP"):10:"SOCKET"
 else  do log("Listener: Port "_port_" ist belegt") zhalt 3
 use dev write /listen(5)
 do pidfile
 do log("Listener "_$job_" bereit auf "_host_":"_port)
 for  do wait(dev,host)
 quit
 ;
wait(dev,host) ; waits for one connection and hands it to a new session job
 new $etrap,key,h
 set $etrap="do lerr^VTSRV(dev,$get(h)) zgoto "_$zlevel_":waitx^VTSRV"
 use dev write /wait(10) set key=$key
 if key="" do owner quit
 quit:$piece(key,"|")'="CONNECT"
 set h=$piece(key,"|",2)
 if '$$ours(dev,h,host) do refuse(dev,h,$piece(key,"|",3)) quit
 use dev:(detach=h)
 job @("serve^VTSES:(input=""SOCKET:"_h_""":output=""SOCKET:"_h_""":error=""/dev/null""):10")
 if '$test do refuse(dev,h,"JOB") quit
 do log("Verbindung von "_$piece(key,"|",3)_": Sitzung "_$zjob)
waitx ; continues here after an error while accepting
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
 if $zsocket(dev,"INDEX",h)="" use dev:(attach=h)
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
