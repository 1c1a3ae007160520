VTXEC ; Veltar reference server: Xecute, one routine line run in the session's own variables
 ; The line runs with XECUTE behind an exclusive NEW: it sees only the session's variables
 ; (FIRMA, FIL, %, ... kept between lines in %vt("var")), never the server's, so even "K" or
 ; "S dev=1" leaves the server intact. Its written output goes to a capture file of the job
 ; and is answered byte for byte; the connection itself waits in the socket pool meanwhile.
 ; Names beginning with %vt belong to the runner and are not kept.
 ; Whatever the line does to the job is undone after it (undo): its traps end with it, a
 ; direct mode it enters reads its way back here (back), a line that runs too long or that its
 ; own $ZTRAP retries for ever is stopped (tick), a failing line gives up its locks and its
 ; transaction.
 quit
 ;
xecute(a) ; VT.Windows.Xecute(line): what the line wrote
 new file,zs
 set file=$$file
 set zs=$$run(a(1),file)
 if zs'="" do mfail^VTSES(zs)
 quit $$slurp(file)
 ;
run(%vtL,%vtF) ; runs the line with its output to the file; returns "" or the $ZSTATUS of its error
 new %vtV,%vtE,%vtW
 merge %vtV=%vt("var")
 set %vtE="",%vt("saved")=$zroutines_$char(0)_$zdirectory,%vtW=$$watch(%vt("h"))
 set ^|$$gld^VTSRV|VTJOB($job,"line")=$zut
 do park^VTSES
 do scope
 set %vtE=$$undo(%vtE'="",%vtE)
 kill %vt("var")
 merge %vt("var")=%vtV
 quit %vtE
 ;
scope ; the line's own scope: only the session's variables are visible
 new (%vtL,%vtF,%vtV,%vtE,%vtW)
 new $etrap,$ztrap,$zgbldir
 set $etrap="zgoto "_$zlevel_":error^VTXEC"
 do restore
 use $principal:(rewind)
 close %vtF open %vtF:(newversion:stream:nowrap) use %vtF
 set $ztimeout=%vtW
 do line(%vtL)
 goto done
brk ; the line entered direct mode (BREAK, a trap or a ZBREAK or ZSTEP action that breaks)
 set %vtE="10,Xecute,Die Zeile wollte in den Direktmodus (BREAK)"_$select($ecode="":"",1:" nach "_$piece($zstatus,",",3,$length($zstatus,",")))
 goto done
timeout ; the line ran too long
 set %vtE="7,Xecute,Zeitlimit ueberschritten: die Zeile lief "_$$limit^VTSRV("LINE")_" Sekunden"
 goto done
error ; an error in the line (or in setting it up): note it, then finish as usual
 set %vtE=$zstatus
done ; after the line, also after an error in it: keep the variables, close the capture
 ; an error the line's own $ZTRAP swallowed is still the line's error
 if %vtE="",$ecode'="" set %vtE=$zstatus
 set $etrap="set $ecode="""" quit",$ecode="",$ztimeout=-1
 do keep
 use %vtF set $x=0 close %vtF
 quit
 ;
line(%vtX) ; runs the line; the runner's variables are newed away from it, so even "K" keeps them
 ; The line's own $ETRAP and $ZTRAP end with this frame; a ZSTEP it leaves pending is replaced
 ; by an empty one before the runner's next line.
 new %vtL,%vtF,%vtV,%vtE,%vtW,%vtR,$etrap,$ztrap
 zgoto:$increment(%vtR)>1 $zlevel-1:error^VTXEC  xecute %vtX zstep over:""
 quit
 ;
undo(failed,err) ; puts back what the line changed in the job; answers the line's error, if any
 ; %vt("saved") marks a line that has not been undone yet.
 ; A failed line gives up its locks; an open transaction is rolled back (an error when the
 ; line itself did not fail).
 new saved
 set $ztimeout=-1,err=$get(err),saved=$get(%vt("saved"))
 kill %vt("saved")
 zbreak -*
 if $tlevel trollback  set:err="" err="10,Xecute,Transaktion nicht abgeschlossen: zurueckgerollt"
 if failed!(err'="") lock
 if saved'="",$zroutines'=$piece(saved,$char(0)) set $zroutines=$piece(saved,$char(0))
 if saved'="",$zdirectory'=$piece(saved,$char(0),2) set $zdirectory=$piece(saved,$char(0),2)
 kill ^|$$gld^VTSRV|VTJOB($job,"line"),^|$$gld^VTSRV|VTJOB($job,"dm")
 do unpark^VTSES
 quit:$quit err
 quit
 ;
tick(h) ; $ZTIMEOUT of a running line, four times a second: stops it at the line limit or when its
 ; error is pending (a $ZTRAP of the line retries it for ever), ends the session when the client
 ; has gone (a client sends nothing while its request runs); h is the parked connection
 new lvl,t
 set lvl=$$level
 quit:'lvl
 if $$closed^VTSES(h) do gone^VTSES
 if $ecode'="" zgoto lvl:error^VTXEC
 set t=$get(^|$$gld^VTSRV|VTJOB($job,"line"))
 if t,$zut-t'<($$limit^VTSRV("LINE")*1000000) zgoto lvl:timeout^VTXEC
 set $ztimeout=$$watch(h)
 quit
 ;
watch(h) ; the $ZTIMEOUT that watches a running line while its connection h is parked
 quit "0.25:do tick^VTXEC("""_h_""")"
 ;
back() ; direct mode's way out (it reads "ZGOTO $$back^VTXEC:brk^VTXEC"): the level of the line's scope
 ; Outside a line, or when a line keeps breaking, the session ends here.
 new lvl
 zbreak -*
 set lvl=$$level
 if lvl,$increment(^|$$gld^VTSRV|VTJOB($job,"dm"))<4 use $principal:(rewind) quit lvl
 do dmode^VTSES
 quit 0
 ;
level() ; $ZLEVEL of the frame that runs a line (scope, also when it is at one of its own labels); 0 when no line runs
 new i,lvl,p
 set lvl=0
 for i=$stack:-1:1 set p=$stack(i,"PLACE") if $piece(p,"^",2)="VTXEC",",scope,brk,timeout,error,done,"[(","_$piece($piece(p,"^"),"+")_",") set lvl=i+1 quit
 quit lvl
 ;
restore ; sets the session's variables from %vtV
 new %vtN
 set %vtN="" for  set %vtN=$order(%vtV(%vtN)) quit:%vtN=""  merge @%vtN=%vtV(%vtN)
 quit
 ;
keep ; keeps the session's variables in %vtV for the next line
 new %vtN
 kill %vtV
 if $data(%) merge %vtV("%")=%
 set %vtN="%" for  set %vtN=$order(@%vtN) quit:%vtN=""  if $extract(%vtN,1,3)'="%vt" merge %vtV(%vtN)=@%vtN
 quit
 ;
file() ; the job's capture file: in /dev/shm when it is usable, else in the server folder
 new f
 if $data(%vt("cap")) quit %vt("cap")
 set f=$$capture($job,1)
 if '$$usable(f) set f=$$capture($job,2)
 set %vt("cap")=f
 quit f
 ;
capture(job,where) ; the capture file of a job: 1 in /dev/shm, 2 in the server folder
 quit $select(where=1:"/dev/shm",1:$$dir^VTSRV)_"/veltar-"_job_".out"
 ;
usable(f) ; 1 when the file can be created
 new $etrap,ok
 set $etrap="set $ecode="""" quit:$quit 0 quit"
 open f:(newversion):1 set ok=$test
 close:ok f
 quit ok
 ;
slurp(f) ; the file's bytes, exactly as written
 new r,c
 set r=""
 close f
 open f:(readonly:fixed:recordsize=32768:nowrap) use f
 for  read c quit:$zeof  set r=r_c
 close f
 use $$dev^VTSES
 quit r
 ;
