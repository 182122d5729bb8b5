<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TKalendo</name>
    <message>
        <source>Calendar</source>
        <extracomment>accessible name of the month calendar that opens below the date field</extracomment>
        <translation>カレンダー</translation>
    </message>
</context>
<context>
    <name>TKalendoAccessible</name>
    <message>
        <source>The text is not a valid date</source>
        <extracomment>accessible description of the date field while its text names no date</extracomment>
        <translation>テキストは有効な日付ではありません</translation>
    </message>
</context>
</TS>
