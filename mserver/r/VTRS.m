VTRS ; Veltar reference server: result sets of a session (RSO, RSX, RSF, RSC)
 ; %vt("rs",id)=class;query. After RSX: "src" names the rows, "pos" the last row handed out.
 ; Rows are kept in wire form (their column values as fields), numbered from 1, with the row
 ; count in the top node: in the session (small queries) or in ^VTMP (the journal).
 quit
 ;
open(a) ; RSO class query
 new id
 do class^VTCLS(a(1))
 do member^VTCLS(a(1),a(2),"Q")
 set id=$increment(%vt("rid")),%vt("rs",id)=a(1)_";"_a(2)
 quit $$f^VTSES(id)
 ;
rs(id) ; the table entry of a result set's query (error 5 for an unknown id)
 if id=""!'$data(%vt("rs",id)) do fail^VTSES(5,"Unbekannte Ergebnismenge: "_id)
 quit:'$quit
 quit $$member^VTCLS($piece(%vt("rs",id),";",1),$piece(%vt("rs",id),";",2),"Q")
 ;
exec(a) ; RSX id arguments...: runs the query and keeps its rows; answers the number of columns
 new id,t,b,rows,src
 set id=a(1),t=$$rs(id)
 do args(.a,1,$piece(t,";",3),.b)
 kill %vt("rs",id,"src"),%vt("rs",id,"rows")
 set rows=0
 set @("src=$$"_$piece(t,";",2)_"(.b,.rows)")
 if src="" merge %vt("rs",id,"rows")=rows set src=$name(%vt("rs",id,"rows"))
 set %vt("rs",id,"src")=src,%vt("rs",id,"pos")=0
 quit $$f^VTSES($piece(t,";",4))
 ;
fetch(a) ; RSF id: the next batch of about 8 KB; state M with its row count, or E with the total
 new id,src,pos,last,n,b
 set id=a(1)
 do rs(id)
 if '$data(%vt("rs",id,"src")) do fail^VTSES(7,"Ergebnismenge nicht ausgefuehrt: "_id)
 set src=%vt("rs",id,"src"),pos=%vt("rs",id,"pos")
 ; a journal selection is dropped when the session makes newer ones
 if '$data(@src) do fail^VTSES(7,"Ergebnismenge nicht mehr vorhanden: "_id)
 set last=+@src
 set n=pos,b=""
 for  quit:n'<last  set n=n+1,b=b_$get(@src@(n)) quit:$length(b)>8000
 set %vt("rs",id,"pos")=n
 if n<last quit $$f^VTSES("M")_$$f^VTSES(n-pos)_b
 quit $$f^VTSES("E")_$$f^VTSES(last)_b
 ;
close(a) ; RSC id: frees the result set
 do rs(a(1))
 kill %vt("rs",a(1))
 quit ""
 ;
args(a,skip,n,b) ; b(1..n): the request's fields after the first skip, padded with ""; error 7 when more
 new i
 if a-skip>n do fail^VTSES(7,"Zu viele Argumente: "_(a-skip)_" statt "_n)
 for i=1:1:n set b(i)=$get(a(i+skip))
 set b=n
 quit
