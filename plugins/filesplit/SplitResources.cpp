// The splitter's texts and dialogs, read through the language services
// with the plug-in's own library handle. Each language has its block of
// numbers: English from 1, Russian from 101, German from 201.
#include "vantor/Export.h"

// Holds three string blocks, one per language at offsets 0, 100 and 200 added to TextId, then
// split dialogs 1, 101, 201 and join dialogs 2, 102, 202. kSplitDialog and kJoinDialog plus the
// offset select among these. In every dialog the edit items 1007 and 1083 are the commands'
// kNameField and kSizeField, and the OK button's item 1 matches kOk. The %s slots take the values
// in the order Text receives them: string 12 takes the file name, then the piece size.
VEXTERN_C VEXPORT const char VResources[] = R"lng(
strings
    1   "~Split file"
    2   "~Join files"
    3   "File splitter"
    4   "File joiner"
    10  "The piece size must be a whole number of bytes, greater than 0."
    11  "Enter a name for the new file."
    12  "\"%s\" is smaller than one piece (%s bytes): there is nothing to split."
    13  "\"%s\" cannot be opened.\n%s"
    14  "\"%s\" exists already and was left as it is."
    15  "\"%s\" cannot be created.\n%s"
    16  "Reading \"%s\" failed.\n%s"
    17  "Writing \"%s\" failed.\n%s"
    18  "Complete pieces kept: %s."
    19  "The unfinished file was removed."
    30  "No such file or directory."
    31  "Permission denied."
    32  "The file system is read-only."
    33  "Input/output error."
    34  "The disk is full."
    35  "The name is too long or not allowed."
    36  "A file of that name exists."
    37  "Error %s."
end

strings
    101 "~Разделить файл"
    102 "~Слить файлы"
    103 "Разделение файла"
    104 "Слияние файлов"
    110 "Размер куска должен быть целым числом байтов больше 0."
    111 "Введите имя нового файла."
    112 "Файл «%s» меньше одного куска (%s байт): делить нечего."
    113 "Не удалось открыть «%s».\n%s"
    114 "«%s» уже существует и оставлен без изменений."
    115 "Не удалось создать «%s».\n%s"
    116 "Ошибка чтения «%s».\n%s"
    117 "Ошибка записи «%s».\n%s"
    118 "Готовые куски сохранены: %s."
    119 "Недописанный файл удалён."
    130 "Нет такого файла или каталога."
    131 "Доступ запрещён."
    132 "Файловая система доступна только для чтения."
    133 "Ошибка ввода-вывода."
    134 "Диск заполнен."
    135 "Имя слишком длинное или недопустимое."
    136 "Файл с таким именем уже существует."
    137 "Ошибка %s."
end

strings
    201 "~Datei teilen"
    202 "Datei ~zusammenfuehren"
    203 "Datei teilen"
    204 "Datei zusammenfuehren"
    210 "Die Teilgröße muss eine ganze Zahl von Bytes größer als 0 sein."
    211 "Bitte einen Namen für die neue Datei eingeben."
    212 "„%s“ ist kleiner als ein Teil (%s Bytes): Es gibt nichts zu teilen."
    213 "„%s“ kann nicht geöffnet werden.\n%s"
    214 "„%s“ existiert bereits und wurde nicht verändert."
    215 "„%s“ kann nicht angelegt werden.\n%s"
    216 "Lesen von „%s“ fehlgeschlagen.\n%s"
    217 "Schreiben von „%s“ fehlgeschlagen.\n%s"
    218 "Fertige Teile behalten: %s."
    219 "Die unvollständige Datei wurde gelöscht."
    230 "Datei oder Verzeichnis nicht gefunden."
    231 "Zugriff verweigert."
    232 "Das Dateisystem ist schreibgeschützt."
    233 "Ein-/Ausgabefehler."
    234 "Der Datenträger ist voll."
    235 "Der Name ist zu lang oder nicht erlaubt."
    236 "Eine Datei dieses Namens existiert bereits."
    237 "Fehler %s."
end

# The split dialogs: the name of the pieces without their number, and the
# size of a piece.
dialog 1  -1 -1 50 8  "File splitter"
    Static  0x01   2 1 46 1   0     "New file name (w/o extension)"
    Edit    0x83   2 2 46 1   1007
    Static  0x01   2 3 46 1   0     "Maximum piece size (bytes)"
    Edit    0x83   2 4 46 1   1083  "1457664"
    Button  0x87  10 6 10 1   1     "~OK"
    Button  0x03  26 6 10 1   2     "~Cancel"
end
dialog 101  -1 -1 50 8  "Разделение файла"
    Static  0x01   2 1 46 1   0     "Имя нового файла (без расширения)"
    Edit    0x83   2 2 46 1   1007
    Static  0x01   2 3 46 1   0     "Максимальный размер куска (байты)"
    Edit    0x83   2 4 46 1   1083  "1457664"
    Button  0x87  10 6 10 1   1     "~OK"
    Button  0x03  26 6 10 1   2     "~Cancel"
end
dialog 201  -1 -1 50 8  "Datei teilen"
    Static  0x01   2 1 46 1   0     "Neuer Datei Name (m/o Erweiterung)"
    Edit    0x83   2 2 46 1   1007
    Static  0x01   2 3 46 1   0     "Maximale Teilgroesse (bytes)"
    Edit    0x83   2 4 46 1   1083  "1457664"
    Button  0x87  10 6 10 1   1     "~OK"
    Button  0x03  26 6 13 1   2     "~Abbrechen"
end

# The join dialogs: the name of the joined file.
dialog 2  -1 -1 60 6  "File joiner"
    Static  0x01   2 1 56 1   0     "Name of new file:"
    Edit    0x83   2 2 56 1   1007
    Button  0x87   3 4 10 1   1     "~OK"
    Button  0x03  16 4 10 1   2     "~Cancel"
end
dialog 102  -1 -1 60 6  "Слияние файлов"
    Static  0x01   2 1 56 1   0     "Имя целого файла:"
    Edit    0x83   2 2 56 1   1007
    Button  0x87   3 4 10 1   1     "~OK"
    Button  0x03  16 4 10 1   2     "~Cancel"
end
dialog 202  -1 -1 60 6  "Datei zusammenfuehren"
    Static  0x01   2 1 56 1   0     "Name der neuen Datei:"
    Edit    0x83   2 2 56 1   1007
    Button  0x87   3 4 10 1   1     "~OK"
    Button  0x03  16 4 13 1   2     "~Abbrechen"
end
)lng";
