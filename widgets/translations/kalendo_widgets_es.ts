<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>TKalendo</name>
    <message>
        <source>Calendar</source>
        <extracomment>accessible name of the month calendar that opens below the date field</extracomment>
        <translation>Calendario</translation>
    </message>
</context>
<context>
    <name>TKalendoAccessible</name>
    <message>
        <source>The text is not a valid date</source>
        <extracomment>accessible description of the date field while its text names no date</extracomment>
        <translation>El texto no es una fecha válida</translation>
    </message>
</context>
</TS>
