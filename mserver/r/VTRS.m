VTRS ; Veltar reference server: result sets of a session (RSO, RSX, RSF, RSS, RSC)
 ; %vt("rs",id)=class;query. After RSX: "pos" the rows handed out, "n" those of the last batch,
 ; "end" 1 when no rows follow, and either the query's rows in wire form (their column values
 ; as fields) in "rows", numbered from 1 with the count in the top node and "at" the last one
 ; handed out, or, for a query that builds its rows as they are handed out (the journal), the
 ; label that builds the next batch in "pro" and its cursor in "cur".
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
exec(a) ; RSX id arguments...: runs the query; answers the number of columns
 new id,t,q,b,rows,pro
 set id=a(1),t=$$rs(id)
 do args(.a,1,$piece(t,";",3),.b)
 set q=%vt("rs",id) kill %vt("rs",id) set %vt("rs",id)=q
 set rows=0
 set @("pro=$$"_$piece(t,";",2)_"(.b,.rows)")
 if pro="" merge %vt("rs",id,"rows")=rows set %vt("rs",id,"at")=0
 if pro'="" merge %vt("rs",id,"cur")=rows
 set %vt("rs",id,"pro")=pro,%vt("rs",id,"pos")=0,%vt("rs",id,"end")=0
 quit $$f^VTSES($piece(t,";",4))
 ;
fetch(a) ; RSF id: the next batch; state M with its row count, or E with the total
 new id,ds,v
 set id=a(1)
 do ready(id)
 set v=$$next(id,.ds)
 quit $$batch(id)_v
 ;
stream(a) ; RSS id: every remaining batch as an answer of its own; the answer is the last batch (E)
 new id,ds,v
 set id=a(1)
 do ready(id)
 for  set v=$$next(id,.ds) quit:%vt("rs",id,"end")  do send^VTSES($$f^VTSES("OK")_$$batch(id)_v)
 quit $$batch(id)_v
 ;
batch(id) ; the fields in front of a batch's values: M and its row count, or E and the total
 if '%vt("rs",id,"end") quit $$f^VTSES("M")_$$f^VTSES(%vt("rs",id,"n"))
 quit $$f^VTSES("E")_$$f^VTSES(%vt("rs",id,"pos"))
 ;
ready(id) ; checks that the result set exists and was executed (errors 5, 7)
 do rs(id)
 if '$data(%vt("rs",id,"pro")) do fail^VTSES(7,"Ergebnismenge nicht ausgefuehrt: "_id)
 quit
 ;
next(id,ds) ; the values of the next rows of result set id, about 8 KB; ds is the producer's cache
 new cur,v,lim
 set lim=8000
 if %vt("rs",id,"pro")="" quit $$kept(id,lim)
 merge cur=%vt("rs",id,"cur")
 set @("v=$$"_%vt("rs",id,"pro")_"(.cur,.ds,lim)")
 kill %vt("rs",id,"cur")
 merge %vt("rs",id,"cur")=cur
 do took(id,cur("n"),cur("e"))
 quit v
 ;
kept(id,lim) ; the values of the next rows kept for result set id
 new i,last,v
 set i=%vt("rs",id,"at"),last=%vt("rs",id,"rows"),v=""
 for  quit:i'<last  set i=i+1,v=v_%vt("rs",id,"rows",i) quit:$length(v)>lim
 do took(id,i-%vt("rs",id,"at"),i'<last)
 set %vt("rs",id,"at")=i
 quit v
 ;
took(id,n,end) ; notes a batch of n rows handed out; end: no rows follow
 set %vt("rs",id,"n")=n,%vt("rs",id,"pos")=%vt("rs",id,"pos")+n,%vt("rs",id,"end")=end
 quit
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
