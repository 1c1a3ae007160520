VTXEC ; Veltar reference server: Xecute, one routine line run in the session's own variables
 ; The line runs with XECUTE behind an exclusive NEW: it sees only the session's variables
 ; (FIRMA, FIL, %, ... kept between lines in %vt("var")), never the server's, so even "K" or
 ; "S dev=1" leaves the server intact. Its written output goes to a capture file of the job
 ; and is answered byte for byte. Names beginning with %vt belong to the runner and are not kept.
 ; A line that runs longer than the client waits for an answer is stopped (error 7), so that
 ; no runaway line outlives its connection.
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
 new %vtV,%vtE
 merge %vtV=%vt("var")
 set %vtE=""
 do scope
 use $principal
 kill %vt("var")
 merge %vt("var")=%vtV
 quit %vtE
 ;
scope ; the line's own scope: only the session's variables are visible
 new (%vtL,%vtF,%vtV,%vtE)
 new $etrap,$ztrap,$zgbldir
 set $etrap="zgoto "_$zlevel_":error^VTXEC"
 do restore
 close %vtF open %vtF:(newversion:stream:nowrap) use %vtF
 set $ztimeout="120:zgoto "_$zlevel_":timeout^VTXEC"
 do line(%vtL)
 goto done
timeout ; the line ran too long
 set %vtE="7,Xecute,Zeitlimit ueberschritten: die Zeile lief 120 Sekunden"
 goto done
error ; an error in the line (or in setting it up): note it, then finish as usual
 set %vtE=$zstatus,$ecode=""
done ; after the line, also after an error in it: keep the variables, close the capture
 set $etrap="set $ecode="""" quit",$ztimeout=-1
 do keep
 use %vtF set $x=0 close %vtF
 quit
 ;
line(%vtX) ; runs the line; the runner's variables are newed away from it, so even "K" keeps them
 new %vtL,%vtF,%vtV,%vtE
 xecute %vtX
 quit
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
 set f="/dev/shm/veltar-"_$job_".out"
 if '$$usable(f) set f=$$dir^VTSRV_"/veltar-"_$job_".out"
 set %vt("cap")=f
 quit f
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
 use $principal
 quit r
 ;
drop ; deletes the capture file when the session ends
 new $etrap
 set $etrap="set $ecode="""" quit"
 quit:'$data(%vt("cap"))
 close %vt("cap")
 open %vt("cap") close %vt("cap"):(delete)
 quit
