<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Command</name>
    <message>
        <source>Usage: chronelle [--help] [--version]
       chronelle --status[=text|json|i3blocks] [--connection NOM]

Compte le temps de connexion Internet par ligne commutée face à un forfait
mensuel. Fichiers: $CHRONELLE_HOME, sinon $XDG_DATA_HOME/chronelle/.
Service de connexion: CHRONELLE_DIALUP=networkmanager|pppd|demo.

--status affiche le temps utilisé et le temps restant de la connexion
sélectionnée (ou de NOM) puis se termine: text (une ligne), json (module
Waybar), i3blocks. Codes de sortie: 0, 1 (fichier endommagé), 2 (format ou
connexion inconnus), 33 (i3blocks, forfait dépassé).
</source>
        <translation>Usage: chronelle [--help] [--version]
       chronelle --status[=text|json|i3blocks] [--connection NAME]

Counts dial-up Internet connection time against a monthly allowance.
Files: $CHRONELLE_HOME, else $XDG_DATA_HOME/chronelle/.
Connection service: CHRONELLE_DIALUP=networkmanager|pppd|demo.

--status shows the time used and the time left on the selected connection
(or on NAME), then ends: text (one line), json (Waybar module), i3blocks.
Exit codes: 0, 1 (damaged file), 2 (unknown format or connection),
33 (i3blocks, allowance exceeded).
</translation>
    </message>
    <message>
        <source>Format inconnu: « %1 ». Formats: text, json, i3blocks.</source>
        <translation>Unknown format: “%1”. Formats: text, json, i3blocks.</translation>
    </message>
    <message>
        <source>--connection demande le nom d&apos;une connexion.</source>
        <translation>--connection needs the name of a connection.</translation>
    </message>
    <message>
        <source>Le fichier %1 est endommagé: %2</source>
        <translation>The file %1 is damaged: %2</translation>
    </message>
    <message>
        <source>il ne peut pas être lu.</source>
        <translation>it cannot be read.</translation>
    </message>
    <message>
        <source>Aucune connexion n&apos;est enregistrée: %1 n&apos;existe pas.</source>
        <translation>No connection is saved: %1 does not exist.</translation>
    </message>
    <message>
        <source>il contient des données binaires.</source>
        <translation>it holds binary data.</translation>
    </message>
    <message>
        <source>Aucune connexion n&apos;est enregistrée dans %1.</source>
        <translation>No connection is saved in %1.</translation>
    </message>
    <message>
        <source>Connexion inconnue: « %1 ».</source>
        <translation>Unknown connection: “%1”.</translation>
    </message>
    <message>
        <source>la valeur « %1 » de [%2] n&apos;est pas un nombre.</source>
        <translation>the value “%1” of [%2] is not a number.</translation>
    </message>
    <message>
        <source>Usage: chronelle [--help] [--version]

Compte le temps de connexion Internet par ligne commutée face à un forfait
mensuel. Fichiers: $CHRONELLE_HOME, sinon $XDG_DATA_HOME/chronelle/.
Service de connexion: CHRONELLE_DIALUP=networkmanager|pppd|demo.
</source>
        <translation>Usage: chronelle [--help] [--version]

Counts dial-up Internet connection time against a monthly allowance.
Files: $CHRONELLE_HOME, else $XDG_DATA_HOME/chronelle/.
Connection service: CHRONELLE_DIALUP=networkmanager|pppd|demo.
</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>fr</source>
        <comment>code of the interface&apos;s language</comment>
        <translation>en</translation>
    </message>
</context>
</TS>
