%UML ; Veltar: conversion of the server's 7-bit texts
 ; Stored texts use [ \ ] { | } ~ for the umlauts and sharp s and the character 245 for the
 ; section sign; for display they become the Windows-1252 letters.
 quit
 ;
ASCIANSI(x) ; a 7-bit text in display form: Windows-1252 letters
 quit $translate(x,"[\]{|}~"_$char(245),$char(196,214,220,228,246,252,223,167))
