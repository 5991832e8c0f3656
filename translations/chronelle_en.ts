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
<context>
    <name>chronelle::ConnectionTracker</name>
    <message>
        <source>&apos;à&apos; HH:mm:ss</source>
        <translation>&apos;at&apos; HH:mm:ss</translation>
    </message>
    <message>
        <source>&apos;le&apos; dd/MM/yyyy &apos;à&apos; HH:mm:ss</source>
        <translation>&apos;on&apos; d MMM yyyy &apos;at&apos; HH:mm:ss</translation>
    </message>
</context>
<context>
    <name>chronelle::CounterController</name>
    <message>
        <source>Aucunes connexions Internet n&apos;existent sur votre ordinateur.
Le programme va se terminer.</source>
        <translation>There is no Internet connection on your computer.
The program will now close.</translation>
    </message>
    <message>
        <source>Aucune connexion Internet n&apos;existe sur votre ordinateur.

Vous ne pouvez utiliser ce programme que si au moins
une connexion Internet existe sur votre ordinateur.

Désirez-vous afficher la fenêtre des propriétés Internet
afin d&apos;ajouter une connexion Internet ?</source>
        <translation>There is no Internet connection on your computer.

You can use this program only if at least
one Internet connection exists on your computer.

Do you want to open the Internet properties window
to add an Internet connection?</translation>
    </message>
    <message>
        <source>Aucune connexion Internet n&apos;existe sur l&apos;ordinateur. Impossible d&apos;utiliser ce programme...</source>
        <translation>There is no Internet connection on this computer. This program cannot be used...</translation>
    </message>
    <message>
        <source>Une connexion Internet est actuellement en cours.
Avant d&apos;utiliser le programme, vous devez être déconnecté d&apos;Internet.
Désirez-vous vous déconnecter d&apos; Internet maintenant ?</source>
        <translation>An Internet connection is up.
Before using the program, you must be disconnected from the Internet.
Do you want to disconnect from the Internet now?</translation>
    </message>
    <message>
        <source>Vous êtes déjà connecté à Internet. Impossible d&apos;utiliser ce programme...</source>
        <translation>You are already connected to the Internet. This program cannot be used...</translation>
    </message>
    <message>
        <source>Déconnexion à %1 en cours ...</source>
        <translation>Disconnecting from %1...</translation>
    </message>
    <message>
        <source>Une connexion Internet est encore actuellement en cours.
Une erreur a eu lieu lors de l&apos;essai de déconnexion précédente.
Le programme va se terminer.</source>
        <translation>An Internet connection is still up.
An error occurred while trying to disconnect.
The program will now close.</translation>
    </message>
    <message>
        <source>Une connexion Internet est encore actuellement en cours.
Une erreur a eu lieu lors de l&apos;essai de déconnexion précédente.</source>
        <translation>An Internet connection is still up.
An error occurred while trying to disconnect.</translation>
    </message>
    <message>
        <source>Il reste %1
sur la connexion en cours...</source>
        <translation>%1 left
on the current connection...</translation>
    </message>
    <message>
        <source>Mémoire insuffisante
[erreur No: 7]</source>
        <translation>Not enough memory
[error No: 7]</translation>
    </message>
    <message>
        <source>[erreur No: 5]</source>
        <translation>[error No: 5]</translation>
    </message>
    <message>
        <source>Selectionnez une connexion à un fournisseur dans la liste.</source>
        <translation>Select a provider&apos;s connection in the list.</translation>
    </message>
    <message>
        <source>%1
Désirez-vous afficher la fenêtre des propriétés Internet
afin de modifier la connexion Internet ?</source>
        <translation>%1
Do you want to open the Internet properties window
to change the Internet connection?</translation>
    </message>
    <message>
        <source>Aucun nom d&apos;utilisateur n&apos;a été enregistré pour la connexion sélectionnée.</source>
        <translation>No user name is saved for the selected connection.</translation>
    </message>
    <message>
        <source>Aucun mot de passe n&apos;a été enregistré pour la connexion sélectionnée.</source>
        <translation>No password is saved for the selected connection.</translation>
    </message>
    <message>
        <source>Une connexion Internet est actuellement en cours.
Vous devez vous déconnecter à Internet depuis ce programme.
Désirez-vous vous déconnecter maintenant ?</source>
        <translation>An Internet connection is up.
You must disconnect from the Internet through this program.
Do you want to disconnect now?</translation>
    </message>
    <message>
        <source>Connexion à %1 en cours ...</source>
        <translation>Connecting to %1...</translation>
    </message>
    <message>
        <source>Réinitialisation du temps de connexion...</source>
        <translation>Resetting the connection time...</translation>
    </message>
    <message>
        <source>Impossible de se connecter à %1...</source>
        <translation>Cannot connect to %1...</translation>
    </message>
    <message>
        <source>Le fichier &lt;informations.htm&gt; est introuvable.
Assurez-vous que celui-ci doit se trouver dans le dossier:
%1</source>
        <translation>The file &lt;informations.htm&gt; cannot be found.
Make sure it is in the folder:
%1</translation>
    </message>
    <message>
        <source>Aucune application ne permet d&apos;afficher la fenêtre d&apos;informations.</source>
        <translation>No application can show the information window.</translation>
    </message>
    <message>
        <source>Une connexion est en cours (%1).
Désirez-vous quand même quitter le programme ?</source>
        <translation>A connection is up (%1).
Do you still want to quit the program?</translation>
    </message>
    <message>
        <source>Êtes-vous sûr(e) de vouloir quitter le programme %1 ?</source>
        <translation>Are you sure you want to quit %1?</translation>
    </message>
</context>
<context>
    <name>chronelle::PlanWatcher</name>
    <message>
        <source>Valeur illisible</source>
        <translation>Unreadable value</translation>
    </message>
    <message>
        <source>Le réglage « alertes » ou « unites » est illisible : la valeur par défaut est utilisée.</source>
        <translation>The “alertes” or “unites” setting cannot be read: the default value is used.</translation>
    </message>
    <message>
        <source>Coupure imminente</source>
        <translation>Hang-up soon</translation>
    </message>
</context>
<context>
    <name>chronelle::StatusService</name>
    <message>
        <source>Le compteur n&apos;est pas ouvert.</source>
        <translation>The counter is not open.</translation>
    </message>
    <message>
        <source>Une fenêtre du programme attend une réponse.</source>
        <translation>A window of the program is waiting for an answer.</translation>
    </message>
    <message>
        <source>Une connexion ou une déconnexion est déjà en cours.</source>
        <translation>A connection or a disconnection is already under way.</translation>
    </message>
    <message>
        <source>Déjà connecté à %1: déconnectez-vous d&apos;abord.</source>
        <translation>Already connected to %1: disconnect first.</translation>
    </message>
    <message>
        <source>Le compteur ne permet pas de se connecter maintenant.</source>
        <translation>The counter cannot connect now.</translation>
    </message>
    <message>
        <source>La connexion « %1 » n&apos;existe pas.</source>
        <translation>The connection “%1” does not exist.</translation>
    </message>
    <message>
        <source>Aucune connexion n&apos;est en cours.</source>
        <translation>No connection is up.</translation>
    </message>
</context>
<context>
    <name>chronelle::frmChronelle</name>
    <message>
        <source>&amp;Déconnexion</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>&amp;Connexion</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>Connection en cours...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Informations de connexion</source>
        <translation>Connection information</translation>
    </message>
    <message>
        <source>F.A.I:</source>
        <translation>ISP:</translation>
    </message>
    <message>
        <source>FAI</source>
        <translation>ISP</translation>
    </message>
    <message>
        <source>Informations sur la connexion sélectionnée</source>
        <translation>Information on the selected connection</translation>
    </message>
    <message>
        <source>Fournisseur d&apos;accès</source>
        <translation>Internet service provider</translation>
    </message>
    <message>
        <source>F.A.I</source>
        <translation>ISP</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Options du programme</source>
        <translation>Program options</translation>
    </message>
    <message>
        <source>Aide, a propos de, enregistrement ...</source>
        <translation>Help, about, registration...</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Temps de connexion</source>
        <translation>Connection time</translation>
    </message>
    <message>
        <source>Temps total de connexion</source>
        <translation>Total connection time</translation>
    </message>
    <message>
        <source>Temps restant de la connexion</source>
        <translation>Connection time left</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Annuler la connexion en cours</source>
        <translation>Cancel the connection under way</translation>
    </message>
    <message>
        <source>&amp;Aide...</source>
        <translation>&amp;Help...</translation>
    </message>
    <message>
        <source>A &amp;propos de...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>&amp;Enregistrement...</source>
        <translation>&amp;Registration...</translation>
    </message>
    <message>
        <source>&amp;Informations...</source>
        <translation>&amp;Information...</translation>
    </message>
    <message>
        <source>&amp;Visitez le site Internet de Trevalde...</source>
        <translation>&amp;Visit the Trevalde website...</translation>
    </message>
    <message>
        <source>&amp;Afficher les options...</source>
        <translation>Show &amp;options...</translation>
    </message>
    <message>
        <source>&amp;Journal des connexions...</source>
        <translation>Connection &amp;log...</translation>
    </message>
    <message>
        <source>&amp;Propriétés des connexions Internet...</source>
        <translation>Internet connection &amp;properties...</translation>
    </message>
    <message>
        <source>&amp;Statistiques...</source>
        <translation>&amp;Statistics...</translation>
    </message>
    <message>
        <source>Temps de connexion: %1</source>
        <translation>Connection time: %1</translation>
    </message>
    <message>
        <source>Temps total de connexion: %1</source>
        <translation>Total connection time: %1</translation>
    </message>
    <message>
        <source>dépassé de %1</source>
        <translation>over by %1</translation>
    </message>
    <message>
        <source>Temps restant de la connexion: %1</source>
        <translation>Connection time left: %1</translation>
    </message>
    <message>
        <source>Déconnexion d&apos;Internet: %1</source>
        <translation>Disconnect from the Internet: %1</translation>
    </message>
    <message>
        <source>Connexion à Internet: %1</source>
        <translation>Connect to the Internet: %1</translation>
    </message>
    <message>
        <source>Informations sur la connexion sélectionnée: %1</source>
        <translation>Information on the selected connection: %1</translation>
    </message>
</context>
</TS>
