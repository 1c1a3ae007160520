%XTT ; Veltar: set-up of a session's variables (the client sends "D ^%XTT" after connecting)
 ; %  the field separator of the stored records
 ; DT today as a $H day number
 set %="`",DT=+$horolog
 quit
