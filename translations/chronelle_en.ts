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
    <name>chronelle::Dialup</name>
    <message>
        <source>Désirez-vous ouvrir la fenêtre des propriétés Internet ?</source>
        <translation>Do you want to open the Internet properties window?</translation>
    </message>
    <message>
        <source> Consultez les paramètres de la connexion dans la fenêtre des propriétés Internet.</source>
        <translation> Check the connection&apos;s settings in the Internet properties window.</translation>
    </message>
    <message>
        <source>Erreur lors de la connexion.</source>
        <translation>Error while connecting.</translation>
    </message>
    <message>
        <source>Vérifiez les paramètres de celle-ci dans la fenêtre des propriétés Internet.</source>
        <translation>Check its settings in the Internet properties window.</translation>
    </message>
    <message>
        <source>Impossible de se connecter. Le mot de passe est inconnu.</source>
        <translation>Cannot connect. The password is unknown.</translation>
    </message>
    <message>
        <source>Impossible de se connecter. Le nom d&apos;utilisateur est inconnu.</source>
        <translation>Cannot connect. The user name is unknown.</translation>
    </message>
    <message>
        <source>dépassé de %1</source>
        <translation>exceeded by %1</translation>
    </message>
    <message>
        <source>une numérotation est déjà en cours</source>
        <translation>a dial is already in progress</translation>
    </message>
    <message>
        <source>l&apos;entrée n&apos;est pas dans le carnet de démonstration</source>
        <translation>the entry is not in the demo phonebook</translation>
    </message>
    <message>
        <source>le carnet de démonstration dit « resultat=echec » pour cette entrée</source>
        <translation>the demo phonebook says “resultat=echec” for this entry</translation>
    </message>
    <message>
        <source>la numérotation a été interrompue</source>
        <translation>the dial was interrupted</translation>
    </message>
    <message>
        <source>le service de connexion n&apos;a pas encore répondu</source>
        <translation>the connection service has not answered yet</translation>
    </message>
    <message>
        <source>NetworkManager n&apos;a pas établi la connexion à temps</source>
        <translation>NetworkManager did not establish the connection in time</translation>
    </message>
    <message>
        <source>la connexion a été coupée par l&apos;utilisateur</source>
        <translation>the connection was closed by the user</translation>
    </message>
    <message>
        <source>le périphérique a été déconnecté</source>
        <translation>the device was disconnected</translation>
    </message>
    <message>
        <source>le service du fournisseur s&apos;est arrêté</source>
        <translation>the provider&apos;s service stopped</translation>
    </message>
    <message>
        <source>la configuration IP est invalide</source>
        <translation>the IP configuration is invalid</translation>
    </message>
    <message>
        <source>la connexion n&apos;a pas abouti à temps</source>
        <translation>the connection did not succeed in time</translation>
    </message>
    <message>
        <source>le service du fournisseur n&apos;a pas démarré à temps</source>
        <translation>the provider&apos;s service did not start in time</translation>
    </message>
    <message>
        <source>le service du fournisseur n&apos;a pas pu démarrer</source>
        <translation>the provider&apos;s service could not start</translation>
    </message>
    <message>
        <source>les secrets (mot de passe) n&apos;ont pas été fournis</source>
        <translation>the secrets (password) were not provided</translation>
    </message>
    <message>
        <source>l&apos;identification a échoué</source>
        <translation>authentication failed</translation>
    </message>
    <message>
        <source>la connexion a été supprimée</source>
        <translation>the connection was deleted</translation>
    </message>
    <message>
        <source>une connexion dont elle dépend a échoué</source>
        <translation>a connection it depends on failed</translation>
    </message>
    <message>
        <source>le périphérique n&apos;a pas pu être créé</source>
        <translation>the device could not be created</translation>
    </message>
    <message>
        <source>le périphérique a été retiré</source>
        <translation>the device was removed</translation>
    </message>
    <message>
        <source>NetworkManager n&apos;a pas établi la connexion</source>
        <translation>NetworkManager did not establish the connection</translation>
    </message>
    <message>
        <source>NetworkManager : %1 (raison %2)</source>
        <translation>NetworkManager: %1 (reason %2)</translation>
    </message>
    <message>
        <source>NetworkManager n&apos;a pas ce profil</source>
        <translation>NetworkManager does not have this profile</translation>
    </message>
    <message>
        <source>NetworkManager : %1</source>
        <translation>NetworkManager: %1</translation>
    </message>
    <message>
        <source>aucun fichier de pair utilisable de ce nom dans %1</source>
        <translation>no usable peer file of this name in %1</translation>
    </message>
    <message>
        <source>erreur fatale</source>
        <translation>fatal error</translation>
    </message>
    <message>
        <source>erreur dans les options</source>
        <translation>error in the options</translation>
    </message>
    <message>
        <source>pppd n&apos;a pas les droits de l&apos;administrateur</source>
        <translation>pppd does not have administrator rights</translation>
    </message>
    <message>
        <source>le noyau ne gère pas PPP</source>
        <translation>the kernel does not support PPP</translation>
    </message>
    <message>
        <source>pppd a été arrêté par un signal</source>
        <translation>pppd was stopped by a signal</translation>
    </message>
    <message>
        <source>le port série n&apos;a pas pu être verrouillé</source>
        <translation>the serial port could not be locked</translation>
    </message>
    <message>
        <source>le port série n&apos;a pas pu être ouvert</source>
        <translation>the serial port could not be opened</translation>
    </message>
    <message>
        <source>le script de connexion a échoué</source>
        <translation>the connect script failed</translation>
    </message>
    <message>
        <source>la commande pty a échoué</source>
        <translation>the pty command failed</translation>
    </message>
    <message>
        <source>la négociation PPP a échoué</source>
        <translation>PPP negotiation failed</translation>
    </message>
    <message>
        <source>le fournisseur n&apos;a pas pu s&apos;authentifier</source>
        <translation>the provider could not authenticate itself</translation>
    </message>
    <message>
        <source>la liaison est restée inactive</source>
        <translation>the link stayed idle</translation>
    </message>
    <message>
        <source>la durée de connexion maximale est atteinte</source>
        <translation>the maximum connection time has been reached</translation>
    </message>
    <message>
        <source>rappel négocié</source>
        <translation>callback negotiated</translation>
    </message>
    <message>
        <source>le fournisseur ne répond plus</source>
        <translation>the provider no longer answers</translation>
    </message>
    <message>
        <source>le modem a raccroché</source>
        <translation>the modem hung up</translation>
    </message>
    <message>
        <source>la ligne boucle sur elle-même</source>
        <translation>the line is looped back</translation>
    </message>
    <message>
        <source>le script d&apos;initialisation a échoué</source>
        <translation>the init script failed</translation>
    </message>
    <message>
        <source>l&apos;authentification auprès du fournisseur a échoué (nom d&apos;utilisateur ou mot de passe)</source>
        <translation>authentication with the provider failed (user name or password)</translation>
    </message>
    <message>
        <source>pppd n&apos;a pas pu être lancé, a été arrêté ou n&apos;a pas répondu à temps</source>
        <translation>pppd could not be started, was stopped or did not answer in time</translation>
    </message>
    <message>
        <source>code inconnu</source>
        <translation>unknown code</translation>
    </message>
    <message>
        <source>pppd s&apos;est terminé avec le code %1 : %2</source>
        <translation>pppd exited with code %1: %2</translation>
    </message>
</context>
<context>
    <name>chronelle::Duration</name>
    <message>
        <source>[ Illimité ]</source>
        <translation>[ Unlimited ]</translation>
    </message>
</context>
<context>
    <name>chronelle::Files</name>
    <message>
        <source>un lien symbolique occupe la place du fichier (%1 -&gt; %2)</source>
        <translation>a symbolic link is in the file&apos;s place (%1 -&gt; %2)</translation>
    </message>
    <message>
        <source>un dossier occupe la place du fichier</source>
        <translation>a folder is in the file&apos;s place</translation>
    </message>
    <message>
        <source>un fichier spécial occupe la place du fichier</source>
        <translation>a special file is in the file&apos;s place</translation>
    </message>
    <message>
        <source>le dossier n&apos;existe pas</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>le disque est en lecture seule</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>le disque est plein</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>il ne reste pas assez de place sur le disque pour une copie du fichier</source>
        <translation>there is not enough room left on the disk for a copy of the file</translation>
    </message>
    <message>
        <source>la taille des fichiers est limitée (ulimit -f)</source>
        <translation>the size of files is limited (ulimit -f)</translation>
    </message>
    <message>
        <source>un lien symbolique occupe la place du fichier</source>
        <translation>a symbolic link is in the file&apos;s place</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
</context>
<context>
    <name>chronelle::Journal</name>
    <message>
        <source>Le journal des connexions a atteint sa taille limite (1 Go):</source>
        <translation>The connection log has reached its size limit (1 GB):</translation>
    </message>
    <message>
        <source>Il a été mis de côté sous le nom:</source>
        <translation>It was set aside under the name:</translation>
    </message>
    <message>
        <source>Un nouveau journal a été commencé avec la dernière connexion. Les statistiques ne comptent que les connexions du nouveau journal.</source>
        <translation>A new log was started with the last connection. The statistics only count the connections of the new log.</translation>
    </message>
</context>
<context>
    <name>chronelle::Locale</name>
    <message>
        <source>fr_FR</source>
        <comment>the locale of this translation</comment>
        <translation>en_GB</translation>
    </message>
</context>
<context>
    <name>chronelle::Maker</name>
    <message>
        <source>Copyright © 2026 Trevalde. Tous droits réservés.</source>
        <translation>Copyright © 2026 Trevalde. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>chronelle::Notifications</name>
    <message>
        <source>Forfait</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Volume total atteint</source>
        <translation>Total volume reached</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Temps total atteint</source>
        <translation>Total time reached</translation>
    </message>
    <message>
        <source>Temps total dépassé</source>
        <translation>Total time exceeded</translation>
    </message>
    <message>
        <source>Connexion comptée</source>
        <translation>Connection counted</translation>
    </message>
    <message>
        <source>Connexion coupée</source>
        <translation>Connection closed</translation>
    </message>
    <message>
        <source>Seconde connexion</source>
        <translation>Second connection</translation>
    </message>
    <message>
        <source>Remise à zéro</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Coupure imminente</source>
        <translation>Hanging up soon</translation>
    </message>
    <message>
        <source>Échec de la connexion</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Mise en veille</source>
        <translation>Sleep</translation>
    </message>
</context>
<context>
    <name>chronelle::Options</name>
    <message>
        <source>Automatique</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>En haut à gauche</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>En haut à droite</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>En bas à gauche</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>En bas à droite</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Centrer à l&apos;écran</source>
        <translation>Centre of the screen</translation>
    </message>
    <message>
        <source>Position actuelle</source>
        <translation>Current position</translation>
    </message>
    <message>
        <source>Illimité</source>
        <translation>Unlimited</translation>
    </message>
    <message>
        <source>défini (%1h%2mn)</source>
        <translation>set (%1h%2mn)</translation>
    </message>
    <message>
        <source>dépassé de %1</source>
        <translation>exceeded by %1</translation>
    </message>
    <message>
        <source>Les paramètres ont été enregistrés pour la connexion &lt;%1&gt;.</source>
        <translation>The parameters were saved for the connection &lt;%1&gt;.</translation>
    </message>
    <message>
        <source>Récapitulatif:</source>
        <translation>Summary:</translation>
    </message>
    <message>
        <source>- connexion: %1</source>
        <translation>- connection: %1</translation>
    </message>
    <message>
        <source>- utilisateur: %1</source>
        <translation>- user: %1</translation>
    </message>
    <message>
        <source>- mot de passe: %1</source>
        <translation>- password: %1</translation>
    </message>
    <message>
        <source>- temps total de connexion: %1</source>
        <translation>- total connection time: %1</translation>
    </message>
    <message>
        <source>- temps utilisé de connexion: %1</source>
        <translation>- connection time used: %1</translation>
    </message>
    <message>
        <source>- temps restant de connexion: %1</source>
        <translation>- connection time left: %1</translation>
    </message>
    <message>
        <source>- réinitialisation: le %1 de chaque mois (prochaine réinitialisation le %2)</source>
        <translation>- reset: on day %1 of each month (next reset on %2)</translation>
    </message>
    <message>
        <source>- page de démarrage: %1</source>
        <translation>- start page: %1</translation>
    </message>
    <message>
        <source>La date de début de période doit s&apos;écrire jj/mm/aaaa.</source>
        <translation>The period&apos;s start date must be written dd/mm/yyyy.</translation>
    </message>
    <message>
        <source>Le volume total doit être un nombre (0 pour illimité).</source>
        <translation>The total volume must be a number (0 for unlimited).</translation>
    </message>
    <message>
        <source>Le temps utilisé doit s&apos;écrire hh:mm:ss.</source>
        <translation>The time used must be written hh:mm:ss.</translation>
    </message>
    <message>
        <source>Le volume utilisé doit être un nombre.</source>
        <translation>The volume used must be a number.</translation>
    </message>
</context>
<context>
    <name>chronelle::Plan</name>
    <message>
        <source>Temps disponible par jour jusqu&apos;au %1: %2</source>
        <translation>Time available per day until %1: %2</translation>
    </message>
    <message>
        <source>Le temps utilisé sera remis à zéro à la prochaine connexion.</source>
        <translation>The time used will be reset at the next connection.</translation>
    </message>
    <message>
        <source>La durée de la période doit être comprise entre 1 et %1 jours.</source>
        <translation>The period must last between 1 and %1 days.</translation>
    </message>
    <message>
        <source>%1 : 100 % du temps total est utilisé.</source>
        <translation>%1: 100% of the total time is used.</translation>
    </message>
    <message>
        <source>%1 : 100 % du volume total est utilisé.</source>
        <translation>%1: 100% of the total volume is used.</translation>
    </message>
    <message>
        <source>%1 : %2 % du temps total est utilisé.</source>
        <translation>%1: %2% of the total time is used.</translation>
    </message>
    <message>
        <source>%1 : %2 % du volume total est utilisé.</source>
        <translation>%1: %2% of the total volume is used.</translation>
    </message>
    <message>
        <source>À ce rythme, le forfait sera épuisé le %1</source>
        <translation>At this pace, the plan will run out on %1</translation>
    </message>
    <message>
        <source>À ce rythme, le volume du forfait sera épuisé le %1</source>
        <translation>At this pace, the plan&apos;s volume will run out on %1</translation>
    </message>
    <message>
        <source>Prolonger de 15 minutes</source>
        <translation>Extend by 15 minutes</translation>
    </message>
    <message>
        <source>Prolonger de 100 Mo</source>
        <translation>Extend by 100 MB</translation>
    </message>
    <message>
        <source>La période commence le %1.</source>
        <translation>The period starts on %1.</translation>
    </message>
    <message>
        <source>Le forfait est terminé depuis le %1 : définissez un nouveau forfait dans les options.</source>
        <translation>The plan ended on %1: set a new plan in the options.</translation>
    </message>
    <message>
        <source>Le forfait de la connexion %1 est terminé : la connexion reste possible, mais elle n&apos;est plus comptée dans un forfait.</source>
        <translation>The plan of connection %1 has ended: you can still connect, but the connection is no longer counted in a plan.</translation>
    </message>
    <message>
        <source>La valeur « %1 » de la connexion %2 est illisible : la valeur par défaut est utilisée.</source>
        <translation>The value “%1” of connection %2 cannot be read: the default value is used.</translation>
    </message>
    <message>
        <source>Volume dépassé de %1</source>
        <translation>Volume exceeded by %1</translation>
    </message>
    <message>
        <source>Volume restant : %1</source>
        <translation>Volume left: %1</translation>
    </message>
    <message>
        <source>La connexion %1 a été coupée : le volume total est atteint.</source>
        <translation>Connection %1 was closed: the total volume has been reached.</translation>
    </message>
    <message>
        <source>La connexion %1 a atteint son volume total.</source>
        <translation>Connection %1 has reached its total volume.</translation>
    </message>
    <message>
        <source>La connexion %1 sera coupée dans %2 : le volume total est presque atteint.</source>
        <translation>Connection %1 will be closed in %2: the total volume has almost been reached.</translation>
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
    <name>chronelle::Records</name>
    <message>
        <source>La date de la prochaine réinitialisation de &lt;%1&gt; était illisible ou trop lointaine (l&apos;horloge a-t-elle été avancée ?).<byte value="xd"/>
Elle a été remplacée par le %2; le temps de connexion n&apos;a pas été remis à zéro.</source>
        <translation>The date of the next reset of &lt;%1&gt; could not be read or was too far away (was the clock put forward?).<byte value="xd"/>
It was replaced by %2; the connection time was not reset.</translation>
    </message>
</context>
<context>
    <name>chronelle::Recovery</name>
    <message>
        <source>Le fichier de récupération de la connexion en cours n&apos;a pas pu être écrit:</source>
        <translation>The recovery file of the current connection could not be written:</translation>
    </message>
    <message>
        <source>Le temps est toujours compté, mais si le programme s&apos;arrêtait maintenant de façon imprévue, le temps compté depuis le dernier enregistrement serait perdu.</source>
        <translation>Time is still being counted, but if the program stopped unexpectedly now, the time counted since it was last saved would be lost.</translation>
    </message>
    <message>
        <source>Vérifiez qu&apos;il reste de la place sur le disque.</source>
        <translation>Check that there is room left on the disk.</translation>
    </message>
    <message>
        <source>Le dossier %1 ne peut pas être écrit : vérifiez ses droits et qu&apos;il n&apos;est pas en lecture seule.</source>
        <translation>The folder %1 cannot be written: check its permissions and that it is not read-only.</translation>
    </message>
    <message>
        <source>Le temps de connexion de &lt;%1&gt; n&apos;a pas pu être enregistré dans le fichier:</source>
        <translation>The connection time of &lt;%1&gt; could not be saved in the file:</translation>
    </message>
    <message>
        <source>Le temps de connexion de &lt;%1&gt; a été enregistré, mais sa ligne du journal n&apos;a pas pu être écrite dans le fichier:</source>
        <translation>The connection time of &lt;%1&gt; was saved, but its log line could not be written in the file:</translation>
    </message>
    <message>
        <source>Sa ligne du journal n&apos;a pas pu être écrite dans le fichier:</source>
        <translation>Its log line could not be written in the file:</translation>
    </message>
    <message>
        <source>Cause: %1.</source>
        <translation>Cause: %1.</translation>
    </message>
    <message>
        <source>Vérifiez que le dossier est accessible en écriture et qu&apos;il reste de la place sur le disque.</source>
        <translation>Check that the folder can be written and that there is room left on the disk.</translation>
    </message>
    <message>
        <source>Le programme réessaie d&apos;écrire ce qui manque toutes les %1 secondes, et avant de se fermer.</source>
        <translation>The program tries again to write what is missing every %1 seconds, and before it closes.</translation>
    </message>
    <message>
        <source>Le volume de données de ces connexions n&apos;a pas pu être enregistré: %1.</source>
        <translation>The data volume of these connections could not be saved: %1.</translation>
    </message>
    <message>
        <source>Le volume de données de ces connexions n&apos;a pas pu être enregistré et sera perdu: %1.</source>
        <translation>The data volume of these connections could not be saved and will be lost: %1.</translation>
    </message>
    <message>
        <source>Il est gardé dans le fichier:</source>
        <translation>It is kept in the file:</translation>
    </message>
    <message>
        <source>et sera ajouté au prochain démarrage du programme.</source>
        <translation>and will be added the next time the program starts.</translation>
    </message>
    <message>
        <source>Le temps des connexions suivantes n&apos;a pas pu être enregistré: %1.</source>
        <translation>The time of the following connections could not be saved: %1.</translation>
    </message>
    <message>
        <source>Le temps de la connexion suivante n&apos;a pas pu être enregistré: %1.</source>
        <translation>The time of the following connection could not be saved: %1.</translation>
    </message>
    <message>
        <source>Ils sont gardés dans le fichier:</source>
        <translation>They are kept in the file:</translation>
    </message>
    <message>
        <source>et seront ajoutés au prochain démarrage du programme.</source>
        <translation>and will be added the next time the program starts.</translation>
    </message>
    <message>
        <source>Le fichier de récupération n&apos;a pas pu être écrit non plus:</source>
        <translation>The recovery file could not be written either:</translation>
    </message>
    <message>
        <source>Ce temps sera perdu. Vérifiez qu&apos;il reste de la place sur le disque.</source>
        <translation>This time will be lost. Check that there is room left on the disk.</translation>
    </message>
    <message>
        <source>Volume de données ajouté: %1 reçus, %2 envoyés.</source>
        <translation>Data volume added: %1 received, %2 sent.</translation>
    </message>
    <message>
        <source>Le journal des connexions avait atteint sa taille limite (1 Go); il a été mis de côté sous le nom: %1, et un nouveau journal a été commencé.</source>
        <translation>The connection log had reached its size limit (1 GB); it was set aside under the name: %1, and a new log was started.</translation>
    </message>
    <message>
        <source>La dernière connexion à &lt;%1&gt; ne s&apos;est pas terminée normalement.</source>
        <translation>The last connection to &lt;%1&gt; did not end normally.</translation>
    </message>
    <message>
        <source>Le temps compté jusqu&apos;alors a été récupéré et ajouté au temps de connexion: %1.</source>
        <translation>The time counted until then was recovered and added to the connection time: %1.</translation>
    </message>
    <message>
        <source>Son temps de connexion était déjà enregistré.</source>
        <translation>Its connection time was already saved.</translation>
    </message>
    <message>
        <source>Sa réinitialisation mensuelle a été enregistrée.</source>
        <translation>Its monthly reset was saved.</translation>
    </message>
    <message>
        <source>La connexion à &lt;%1&gt; terminée le %2 à %3 n&apos;avait pas pu être enregistrée entièrement.</source>
        <translation>The connection to &lt;%1&gt; that ended on %2 at %3 could not be saved in full.</translation>
    </message>
    <message>
        <source>Son temps de connexion (%1) a maintenant été enregistré.</source>
        <translation>Its connection time (%1) has now been saved.</translation>
    </message>
    <message>
        <source>Sa réinitialisation mensuelle a maintenant été enregistrée.</source>
        <translation>Its monthly reset has now been saved.</translation>
    </message>
    <message>
        <source>Sa ligne du journal a maintenant été écrite.</source>
        <translation>Its log line has now been written.</translation>
    </message>
    <message>
        <source>Son volume de données a maintenant été écrit dans le fichier des volumes.</source>
        <translation>Its data volume has now been written in the volume file.</translation>
    </message>
    <message>
        <source>Le fichier de récupération de la dernière connexion est illisible.</source>
        <translation>The recovery file of the last connection cannot be read.</translation>
    </message>
    <message>
        <source>Il n&apos;a pas pu être mis de côté:</source>
        <translation>It could not be set aside:</translation>
    </message>
    <message>
        <source>Il a été mis de côté sous le nom:</source>
        <translation>It was set aside under the name:</translation>
    </message>
    <message>
        <source>La ligne du journal de la connexion à &lt;%1&gt; n&apos;a pas pu être écrite dans le fichier:</source>
        <translation>The log line of the connection to &lt;%1&gt; could not be written in the file:</translation>
    </message>
    <message>
        <source>Le volume de données de la connexion à &lt;%1&gt; n&apos;a pas pu être écrit dans le fichier:</source>
        <translation>The data volume of the connection to &lt;%1&gt; could not be written in the file:</translation>
    </message>
    <message>
        <source>Vérifiez que le dossier est accessible en écriture et qu&apos;il reste de la place sur le disque. Le programme réessaiera au prochain démarrage.</source>
        <translation>Check that the folder can be written and that there is room left on the disk. The program will try again the next time it starts.</translation>
    </message>
</context>
<context>
    <name>chronelle::Shell</name>
    <message>
        <source>Aucune application associée avec ce type de fichier [HTM].</source>
        <translation>No application is associated with this file type [HTM].</translation>
    </message>
    <message>
        <source>Fichier d&apos;aide &lt;%1&gt; introuvable.</source>
        <translation>Help file &lt;%1&gt; not found.</translation>
    </message>
    <message>
        <source>Assurez-vous que celui-ci doit se trouver dans le dossier:</source>
        <translation>Make sure that it is in the folder:</translation>
    </message>
    <message>
        <source>Aucune application ne permet de visiter le site Internet dont l&apos;adresse est:</source>
        <translation>No application can visit the website whose address is:</translation>
    </message>
    <message>
        <source>L&apos;adresse Internet [%1] ne semble pas correcte.</source>
        <translation>The Internet address [%1] does not seem correct.</translation>
    </message>
    <message>
        <source>Impossible d&apos;afficher la fenêtre des propriétés à Internet.</source>
        <translation>Cannot show the Internet properties window.</translation>
    </message>
    <message>
        <source>Impossible d&apos;afficher le journal des connexions: le fichier journal.txt n&apos;existe pas et n&apos;a pas pu être créé dans le dossier:</source>
        <translation>Cannot show the connection log: the file journal.txt does not exist and could not be created in the folder:</translation>
    </message>
    <message>
        <source>Impossible d&apos;afficher le journal des connexions: le fichier est introuvable:</source>
        <translation>Cannot show the connection log: the file cannot be found:</translation>
    </message>
    <message>
        <source>Aucune application associée avec ce type de fichier [TXT].</source>
        <translation>No application is associated with this file type [TXT].</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le journal des connexions.</source>
        <translation>Cannot open the connection log.</translation>
    </message>
</context>
<context>
    <name>chronelle::SleepWatcher</name>
    <message>
        <source>Enregistrer le temps de connexion avant la mise en veille</source>
        <translation>Save the connection time before going to sleep</translation>
    </message>
</context>
<context>
    <name>chronelle::Startup</name>
    <message>
        <source>Choisissez un dossier qui vous appartient, par exemple dans votre dossier personnel, avec la variable CHRONELLE_HOME.</source>
        <translation>Choose a folder that belongs to you, for example in your home folder, with the variable CHRONELLE_HOME.</translation>
    </message>
    <message>
        <source>Le dossier des données appartient à un autre compte:</source>
        <translation>The data folder belongs to another account:</translation>
    </message>
    <message>
        <source>Le programme ne l&apos;utilise pas: ce compte pourrait y lire ou y remplacer vos fichiers.</source>
        <translation>The program does not use it: that account could read or replace your files there.</translation>
    </message>
    <message>
        <source>Le dossier des données est accessible en écriture à d&apos;autres comptes:</source>
        <translation>The data folder can be written by other accounts:</translation>
    </message>
    <message>
        <source>Le programme ne l&apos;utilise pas: ils pourraient y placer des liens vers vos fichiers. Retirez-leur ce droit (chmod go-w) ou choisissez un autre dossier.</source>
        <translation>The program does not use it: they could put links to your files there. Remove that right (chmod go-w) or choose another folder.</translation>
    </message>
    <message>
        <source>Le dossier des données est placé dans un dossier que d&apos;autres comptes peuvent modifier:</source>
        <translation>The data folder is inside a folder that other accounts can change:</translation>
    </message>
    <message>
        <source>Le programme ne l&apos;utilise pas: ils pourraient remplacer le dossier des données par le leur:</source>
        <translation>The program does not use it: they could replace the data folder with their own:</translation>
    </message>
    <message>
        <source>Le fichier de verrou du dossier des données n&apos;a pas pu être créé:</source>
        <translation>The lock file of the data folder could not be created:</translation>
    </message>
    <message>
        <source>Cause: </source>
        <translation>Cause: </translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>Le programme ne peut pas démarrer.</source>
        <translation>The program cannot start.</translation>
    </message>
    <message>
        <source>Le dossier des données n&apos;a pas pu être verrouillé:</source>
        <translation>The data folder could not be locked:</translation>
    </message>
</context>
<context>
    <name>chronelle::Statistics</name>
    <message>
        <source>Date,Connexion,Nombre de connexions,Secondes,Durée,Octets reçus,Octets envoyés</source>
        <translation>Date,Connection,Connections,Seconds,Duration,Bytes received,Bytes sent</translation>
    </message>
</context>
<context>
    <name>chronelle::StatisticsModel</name>
    <message>
        <source>Consommation corrigée le %1 : temps %2 → %3, volume %4 → %5</source>
        <translation>Usage corrected on %1: time %2 → %3, volume %4 → %5</translation>
    </message>
    <message>
        <source>Toutes les connexions</source>
        <translation>All connections</translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>Période en cours (%1)</source>
        <translation>Current period (%1)</translation>
    </message>
    <message>
        <source>Période %1</source>
        <translation>Period %1</translation>
    </message>
    <message>
        <source>%1 (mois en cours)</source>
        <translation>%1 (current month)</translation>
    </message>
</context>
<context>
    <name>chronelle::Status</name>
    <message>
        <source>%1: %2 utilisées, forfait illimité</source>
        <translation>%1: %2 used, unlimited plan</translation>
    </message>
    <message>
        <source>%1: %2 utilisées sur %3, dépassé de %4</source>
        <translation>%1: %2 used of %3, exceeded by %4</translation>
    </message>
    <message>
        <source>%1: %2 utilisées sur %3, reste %4</source>
        <translation>%1: %2 used of %3, %4 left</translation>
    </message>
    <message>
        <source>Connecté depuis %1</source>
        <translation>Connected since %1</translation>
    </message>
    <message>
        <source>Connexion en cours</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>Temps disponible par jour: %1</source>
        <translation>Time available per day: %1</translation>
    </message>
    <message>
        <source>Prochaine réinitialisation le %1</source>
        <translation>Next reset on %1</translation>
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
    <name>chronelle::Summary</name>
    <message>
        <source>INFORMATIONS SUR LA CONNEXION SELECTIONNEE</source>
        <translation>INFORMATION ON THE SELECTED CONNECTION</translation>
    </message>
    <message>
        <source>- F.A.I: %1</source>
        <translation>- ISP: %1</translation>
    </message>
    <message>
        <source>- Utilisateur: %1</source>
        <translation>- User: %1</translation>
    </message>
    <message>
        <source>- Mot de passe: %1</source>
        <translation>- Password: %1</translation>
    </message>
    <message>
        <source>- Temps total de connexion: %1</source>
        <translation>- Total connection time: %1</translation>
    </message>
    <message>
        <source>- Temps utilisé de connexion: %1</source>
        <translation>- Connection time used: %1</translation>
    </message>
    <message>
        <source>- Temps restant de connexion: %1</source>
        <translation>- Connection time left: %1</translation>
    </message>
    <message>
        <source>- Données reçues: %1</source>
        <translation>- Data received: %1</translation>
    </message>
    <message>
        <source>- Données envoyées: %1</source>
        <translation>- Data sent: %1</translation>
    </message>
    <message>
        <source>- Réinitialisation: le %1 de chaque mois (prochaine réinitialisation le %2)</source>
        <translation>- Reset: on day %1 of each month (next reset on %2)</translation>
    </message>
    <message>
        <source>- Page de démarrage: %1</source>
        <translation>- Start page: %1</translation>
    </message>
</context>
<context>
    <name>chronelle::Tracking</name>
    <message>
        <source>Le temps total de la connexion %1 est épuisé.<byte value="xd"/>
La connexion serait coupée aussitôt établie.<byte value="xd"/>
Pour vous connecter quand même, décochez « Raccrocher à la fin du temps de connexion total » dans la page Suivi des options.</source>
        <translation>The total time of connection %1 is used up.<byte value="xd"/>
The connection would be closed as soon as it is made.<byte value="xd"/>
To connect anyway, clear “Hang up at the end of the total connection time” on the Tracking page of the options.</translation>
    </message>
    <message>
        <source>Le volume total de la connexion %1 est épuisé.<byte value="xd"/>
La connexion serait coupée aussitôt établie.<byte value="xd"/>
Pour vous connecter quand même, décochez « Raccrocher à la fin du temps de connexion total » dans la page Suivi des options.</source>
        <translation>The total volume of connection %1 is used up.<byte value="xd"/>
The connection would be closed as soon as it is made.<byte value="xd"/>
To connect anyway, clear “Hang up at the end of the total connection time” on the Tracking page of the options.</translation>
    </message>
    <message>
        <source>Il reste %1 sur la connexion %2.</source>
        <translation>%1 left on connection %2.</translation>
    </message>
    <message>
        <source>Le temps total de la connexion %1 est dépassé.</source>
        <translation>The total time of connection %1 has been exceeded.</translation>
    </message>
    <message>
        <source>Le temps total de la connexion %1 est atteint.</source>
        <translation>The total time of connection %1 has been reached.</translation>
    </message>
    <message>
        <source>La connexion %1, ouverte hors du programme, est comptée.</source>
        <translation>Connection %1, opened outside the program, is being counted.</translation>
    </message>
    <message>
        <source>La connexion %1 a été coupée après %2.</source>
        <translation>Connection %1 was closed after %2.</translation>
    </message>
    <message>
        <source>La connexion %1 est ouverte, mais elle n&apos;est pas comptée : la connexion %2 l&apos;est déjà.</source>
        <translation>Connection %1 is open, but it is not counted: connection %2 already is.</translation>
    </message>
    <message>
        <source>Le temps de la connexion %1 a été remis à zéro (prochaine réinitialisation le %2).</source>
        <translation>The time of connection %1 was reset (next reset on %2).</translation>
    </message>
    <message>
        <source>La connexion %1 sera coupée dans une minute : le temps total de connexion est presque atteint.</source>
        <translation>Connection %1 will be closed in one minute: the total connection time has almost been reached.</translation>
    </message>
    <message>
        <source>La connexion %1 sera coupée dans %2 secondes : le temps total de connexion est presque atteint.</source>
        <translation>Connection %1 will be closed in %2 seconds: the total connection time has almost been reached.</translation>
    </message>
    <message>
        <source>La connexion %1 sera coupée dans %2 seconde : le temps total de connexion est presque atteint.</source>
        <translation>Connection %1 will be closed in %2 second: the total connection time has almost been reached.</translation>
    </message>
    <message>
        <source>La connexion %1 a été coupée : le temps total de connexion est atteint.</source>
        <translation>Connection %1 was closed: the total connection time has been reached.</translation>
    </message>
    <message>
        <source>La connexion %1 n&apos;a pas pu être établie.</source>
        <translation>Connection %1 could not be made.</translation>
    </message>
    <message>
        <source>La connexion %1 n&apos;a pas pu être établie : %2.</source>
        <translation>Connection %1 could not be made: %2.</translation>
    </message>
    <message>
        <source>La connexion est restée ouverte pendant la mise en veille: %1 comptées</source>
        <translation>The connection stayed open during sleep: %1 counted</translation>
    </message>
</context>
<context>
    <name>chronelle::TrayIcon</name>
    <message>
        <source>Aucune connexion sélectionnée</source>
        <translation>No connection selected</translation>
    </message>
    <message>
        <source>Connecté à %1 depuis %2</source>
        <translation>Connected to %1 since %2</translation>
    </message>
    <message>
        <source>Temps total atteint %1</source>
        <translation>Total time reached %1</translation>
    </message>
    <message>
        <source>Temps restant: %1</source>
        <translation>Time left: %1</translation>
    </message>
    <message>
        <source>Temps total atteint</source>
        <translation>Total time reached</translation>
    </message>
    <message>
        <source>Connecté à %1</source>
        <translation>Connected to %1</translation>
    </message>
    <message>
        <source>Connexion: %1</source>
        <translation>Connection: %1</translation>
    </message>
    <message>
        <source>Temps utilisé: %1</source>
        <translation>Time used: %1</translation>
    </message>
    <message>
        <source>&amp;Masquer le compteur</source>
        <translation>&amp;Hide the counter</translation>
    </message>
    <message>
        <source>&amp;Connexion</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>&amp;Journal des connexions...</source>
        <translation>Connection &amp;log...</translation>
    </message>
    <message>
        <source>&amp;Statistiques...</source>
        <translation>&amp;Statistics...</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Déconnexion</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>&amp;Afficher le compteur</source>
        <translation>Sho&amp;w the counter</translation>
    </message>
</context>
<context>
    <name>chronelle::Volume</name>
    <message>
        <source>Go</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>%1 octets</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 octet</source>
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>Ko</source>
        <translation>KB</translation>
    </message>
</context>
<context>
    <name>chronelle::frmApropos</name>
    <message>
        <source>Ce programme permet de savoir à la seconde près, <byte value="xd"/>
le temps de connexion passé sur Internet. Ainsi, <byte value="xd"/>
plus de dépassement intempestif, vous savez <byte value="xd"/>
exactement combien il vous reste sur votre forfait.<byte value="xd"/>
 <byte value="xd"/>
Information:<byte value="xd"/>
Ce programme  est gratuit et destiné à un usage <byte value="xd"/>
non commercial. Veuillez prendre connaissance des <byte value="xd"/>
modalités d&apos;acquisition et d&apos;utilisation de celui-ci, en <byte value="xd"/>
lisant la licence se trouvant dans l&apos;aide en appuyant <byte value="xd"/>
sur la touche F1 de votre clavier.<byte value="xd"/>
</source>
        <translation>This program tells you, to the second, <byte value="xd"/>
how long you have spent connected to the Internet. <byte value="xd"/>
No more unexpected overruns: you know <byte value="xd"/>
exactly how much is left on your plan.<byte value="xd"/>
 <byte value="xd"/>
Information:<byte value="xd"/>
This program is free and meant for <byte value="xd"/>
non-commercial use. Please read the terms for <byte value="xd"/>
obtaining and using it in the licence, found in <byte value="xd"/>
the help: press the F1 key on your <byte value="xd"/>
keyboard.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Vous utilisez ce programme depuis %1 jour</source>
        <translation>You have been using this program for %1 day</translation>
    </message>
    <message>
        <source>Vous utilisez ce programme depuis %1 jours</source>
        <translation>You have been using this program for %1 days</translation>
    </message>
    <message>
        <source>A propos de...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Titre de l&apos;application</source>
        <translation>Application title</translation>
    </message>
    <message>
        <source>Numéro de version de l&apos;application</source>
        <translation>Application version number</translation>
    </message>
    <message>
        <source>Texte d&apos;information sur l&apos;application</source>
        <translation>Information text about the application</translation>
    </message>
    <message>
        <source>Concepteur:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>Concepteur de l&apos;application</source>
        <translation>Maker of the application</translation>
    </message>
    <message>
        <source>Information de copyright</source>
        <translation>Copyright information</translation>
    </message>
    <message>
        <source>Site:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>Mail:</source>
        <translation>Mail:</translation>
    </message>
    <message>
        <source>Site Internet du concepteur</source>
        <translation>Maker&apos;s website</translation>
    </message>
    <message>
        <source>Adresse de messagerie du concepteur</source>
        <translation>Maker&apos;s e-mail address</translation>
    </message>
    <message>
        <source>Vous utilisez ce programme depuis xxx jour(s)</source>
        <translation>You have been using this program for xxx day(s)</translation>
    </message>
    <message>
        <source>Nombre de jours d&apos;utilisation du programme</source>
        <translation>Number of days the program has been used</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>Enregistrement</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>&amp;Infos système...</source>
        <translation>&amp;System info...</translation>
    </message>
    <message>
        <source>Informations sur le système</source>
        <translation>Information about the system</translation>
    </message>
    <message>
        <source>Infos système...</source>
        <translation>System info...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Fermer la fenêtre</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Les informations système ne sont pas disponibles actuellement</source>
        <translation>System information is not available at the moment</translation>
    </message>
    <message>
        <source>Vous utilisez ce programme depuis le %1</source>
        <translation>You have been using this program since %1</translation>
    </message>
    <message>
        <source>Aucune application ne permet d&apos;envoyer un e-mail à l&apos;adresse selectionnée.</source>
        <translation>No application can send an e-mail to the selected address.</translation>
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
<context>
    <name>chronelle::frmEnregistrement</name>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Pour afficher l&apos;aide, appuyez sur F1...</source>
        <translation>For help, press F1...</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>J&apos;accepte</source>
        <translation>I accept</translation>
    </message>
    <message>
        <source>Je n&apos;accepte pas</source>
        <translation>I do not accept</translation>
    </message>
    <message>
        <source>&amp;Enregistrement</source>
        <translation>&amp;Registration</translation>
    </message>
    <message>
        <source>Enregistrement</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>&amp;Informations supplémentaires</source>
        <translation>&amp;More information</translation>
    </message>
    <message>
        <source>Informations supplémentaires</source>
        <translation>More information</translation>
    </message>
    <message>
        <source>Nom:</source>
        <translation>Last name:</translation>
    </message>
    <message>
        <source>Votre nom</source>
        <translation>Your last name</translation>
    </message>
    <message>
        <source>Société:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Le nom de votre société</source>
        <translation>The name of your company</translation>
    </message>
    <message>
        <source>Prénom:</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>Votre prénom</source>
        <translation>Your first name</translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Votre adresse</source>
        <translation>Your address</translation>
    </message>
    <message>
        <source>Code postal:</source>
        <translation>Postcode:</translation>
    </message>
    <message>
        <source>Votre numéro de code postal</source>
        <translation>Your postcode</translation>
    </message>
    <message>
        <source>Ville:</source>
        <translation>Town:</translation>
    </message>
    <message>
        <source>Votre ville</source>
        <translation>Your town</translation>
    </message>
    <message>
        <source>Pays:</source>
        <translation>Country:</translation>
    </message>
    <message>
        <source>Votre pays</source>
        <translation>Your country</translation>
    </message>
    <message>
        <source>Mobile:</source>
        <translation>Mobile:</translation>
    </message>
    <message>
        <source>Votre numéro de téléphone mobile</source>
        <translation>Your mobile phone number</translation>
    </message>
    <message>
        <source>Tél:</source>
        <translation>Tel:</translation>
    </message>
    <message>
        <source>Votre numéro de téléphone</source>
        <translation>Your phone number</translation>
    </message>
    <message>
        <source>Fax:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>Votre numéro de fax</source>
        <translation>Your fax number</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Votre adresse de messagerie</source>
        <translation>Your e-mail address</translation>
    </message>
    <message>
        <source>Site Internet:</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>Votre adresse de site Internet</source>
        <translation>Your website address</translation>
    </message>
    <message>
        <source>Produit:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>Nom du produit</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Numéro:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>Numéro du produit</source>
        <translation>Product number</translation>
    </message>
    <message>
        <source>Prenez quelques secondes pour répondre à quelques questions..........................</source>
        <translation>Take a few seconds to answer a few questions..........................</translation>
    </message>
    <message>
        <source>Renseignements complémentaires</source>
        <translation>Further details</translation>
    </message>
    <message>
        <source>Fichier html</source>
        <translation>HTML file</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>Fichier texte</source>
        <translation>Text file</translation>
    </message>
    <message>
        <source>Fichier rtf</source>
        <translation>RTF file</translation>
    </message>
    <message>
        <source>&amp;Afficher</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>Afficher le formulaire</source>
        <translation>Show the form</translation>
    </message>
    <message>
        <source>Imprimer le formulaire</source>
        <translation>Print the form</translation>
    </message>
    <message>
        <source>Mes coordonnées:</source>
        <translation>My details:</translation>
    </message>
    <message>
        <source>Adresse de l&apos;auteur</source>
        <translation>Author&apos;s address</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Merci de remplir ces quelques petits renseignements facultatifs</source>
        <translation>Please fill in these few optional details</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Comment avez-vous connu ce programme ?</source>
        <translation>How did you hear about this program?</translation>
    </message>
    <message>
        <source>Si autre, précisez:</source>
        <translation>If other, please specify:</translation>
    </message>
    <message>
        <source>Remarques et suggestions</source>
        <translation>Remarks and suggestions</translation>
    </message>
    <message>
        <source>Attribuez une note sur 10 à ce programme:</source>
        <translation>Give this program a mark out of 10:</translation>
    </message>
    <message>
        <source>Vos remarques et suggestions:</source>
        <translation>Your remarks and suggestions:</translation>
    </message>
    <message>
        <source>Liste de connaissance</source>
        <translation>How you heard of it</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Presse</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>Collègue</source>
        <translation>Colleague</translation>
    </message>
    <message>
        <source>Ami</source>
        <translation>Friend</translation>
    </message>
    <message>
        <source>Autre...</source>
        <translation>Other...</translation>
    </message>
    <message>
        <source>Enregistrement de %1</source>
        <translation>%1 registration</translation>
    </message>
    <message>
        <source>Fichier d&apos;informations introuvable</source>
        <translation>Information file not found</translation>
    </message>
    <message>
        <source>Impossible d&apos;afficher les informations. Le fichier INFORMATIONS.TXT est introuvable.</source>
        <translation>Cannot show the information. The file INFORMATIONS.TXT cannot be found.</translation>
    </message>
    <message>
        <source>Celui-ci devrait se trouver dans le dossier: %1</source>
        <translation>It should be in the folder: %1</translation>
    </message>
    <message>
        <source>Donnée incorrecte</source>
        <translation>Incorrect data</translation>
    </message>
    <message>
        <source>Impression impossible</source>
        <translation>Cannot print</translation>
    </message>
    <message>
        <source>Affichage impossible</source>
        <translation>Cannot show</translation>
    </message>
    <message>
        <source>Vous n&apos;avez saisi aucune donnée.</source>
        <translation>You have not entered any data.</translation>
    </message>
    <message>
        <source>L&apos;adresse de votre site Internet semble non conforme.</source>
        <translation>The address of your website does not look valid.</translation>
    </message>
    <message>
        <source>Veuillez saisir une adresse e-mail au format user@example.com</source>
        <translation>Please enter an e-mail address in the form user@example.com</translation>
    </message>
    <message>
        <source>Écriture impossible</source>
        <translation>Cannot write</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être écrit dans le dossier:</source>
        <translation>The file %1 could not be written in the folder:</translation>
    </message>
    <message>
        <source>Vérifiez que ce dossier existe, qu&apos;il n&apos;est pas protégé en écriture et que le disque n&apos;est pas plein.</source>
        <translation>Check that this folder exists, that it is not write-protected and that the disk is not full.</translation>
    </message>
    <message>
        <source>Fichier introuvable</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source> est introuvable. Assurez-vous que celui-ci doit se trouver dans le dossier:</source>
        <translation> cannot be found. Make sure that it is in the folder:</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Aucune application associée avec le type de fichier %1 .</source>
        <translation>No application is associated with the file type %1 .</translation>
    </message>
</context>
<context>
    <name>chronelle::frmForfait</name>
    <message>
        <source>Forfait de %1</source>
        <translation>Plan of %1</translation>
    </message>
    <message>
        <source>Période du forfait</source>
        <translation>The plan&apos;s period</translation>
    </message>
    <message>
        <source>Mois (jour de réinitialisation)</source>
        <translation>Month (reset day)</translation>
    </message>
    <message>
        <source>Tous les N jours</source>
        <translation>Every N days</translation>
    </message>
    <message>
        <source>Forfait unique de N jours</source>
        <translation>Single plan of N days</translation>
    </message>
    <message>
        <source>Période :</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Nombre de jours de la période</source>
        <translation>Number of days of the period</translation>
    </message>
    <message>
        <source>Nombre de jours (1 à 366) :</source>
        <translation>Number of days (1 to 366):</translation>
    </message>
    <message>
        <source>Début de la période</source>
        <translation>Start of the period</translation>
    </message>
    <message>
        <source>jj/mm/aaaa</source>
        <translation>dd/mm/yyyy</translation>
    </message>
    <message>
        <source>Début de la période :</source>
        <translation>Start of the period:</translation>
    </message>
    <message>
        <source>Volume total</source>
        <translation>Total volume</translation>
    </message>
    <message>
        <source>0 : volume illimité</source>
        <translation>0: unlimited volume</translation>
    </message>
    <message>
        <source>Unité du volume</source>
        <translation>The volume&apos;s unit</translation>
    </message>
    <message>
        <source>Volume total (0 = illimité) :</source>
        <translation>Total volume (0 = unlimited):</translation>
    </message>
    <message>
        <source>Octets comptés</source>
        <translation>Bytes counted</translation>
    </message>
    <message>
        <source>Octets reçus et envoyés</source>
        <translation>Bytes received and sent</translation>
    </message>
    <message>
        <source>Octets reçus seulement</source>
        <translation>Bytes received only</translation>
    </message>
    <message>
        <source>Volume compté :</source>
        <translation>Volume counted:</translation>
    </message>
    <message>
        <source>Corriger la consommation</source>
        <translation>Correct the usage</translation>
    </message>
    <message>
        <source>Temps utilisé dans la période</source>
        <translation>Time used in the period</translation>
    </message>
    <message>
        <source>Temps utilisé (hh:mm:ss) :</source>
        <translation>Time used (hh:mm:ss):</translation>
    </message>
    <message>
        <source>Volume utilisé dans la période</source>
        <translation>Volume used in the period</translation>
    </message>
    <message>
        <source>Volume utilisé (même unité) :</source>
        <translation>Volume used (same unit):</translation>
    </message>
    <message>
        <source>&amp;Enregistrer</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>chronelle::frmIntro</name>
    <message>
        <source>Nom du programme</source>
        <translation>Program name</translation>
    </message>
    <message>
        <source>Numéro de version du programme</source>
        <translation>Program version number</translation>
    </message>
    <message>
        <source>Le programme est déjà en cours d&apos;utilisation.</source>
        <translation>The program is already running.</translation>
    </message>
    <message>
        <source>(n&apos;a pas pu être mis de côté)</source>
        <translation>(could not be set aside)</translation>
    </message>
    <message>
        <source>mis de côté sous le nom: %1</source>
        <translation>set aside under the name: %1</translation>
    </message>
    <message>
        <source>Ces fichiers du programme ne sont pas des fichiers ordinaires (lien, fichier spécial) ou sont trop grands; ils n&apos;ont pas été lus:</source>
        <translation>These files of the program are not regular files (link, special file) or are too large; they were not read:</translation>
    </message>
    <message>
        <source>Le dossier des données de Chronelle n&apos;est pas accessible en écriture:</source>
        <translation>Chronelle&apos;s data folder cannot be written:</translation>
    </message>
    <message>
        <source>Les temps de connexion, le forfait de chaque connexion et le journal des connexions ne seront pas enregistrés tant que ce dossier ne sera pas accessible en écriture.</source>
        <translation>Connection times, each connection&apos;s plan and the connection log will not be saved until this folder can be written.</translation>
    </message>
    <message>
        <source>Le disque du dossier des données de Chronelle est plein:</source>
        <translation>The disk of Chronelle&apos;s data folder is full:</translation>
    </message>
    <message>
        <source>Les temps de connexion, le forfait de chaque connexion et le journal des connexions ne seront pas enregistrés tant qu&apos;il n&apos;y aura pas de place sur ce disque. Le programme réessaie de les écrire pendant qu&apos;il fonctionne.</source>
        <translation>Connection times, each connection&apos;s plan and the connection log will not be saved until there is room on this disk. The program keeps trying to write them while it runs.</translation>
    </message>
</context>
<context>
    <name>chronelle::frmOptions</name>
    <message>
        <source>Options de %1</source>
        <translation>%1 options</translation>
    </message>
    <message>
        <source>Connexions F.A.I</source>
        <translation>ISP connections</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Suivi</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Options: comptes</source>
        <translation>Options: accounts</translation>
    </message>
    <message>
        <source>Options: paramètres</source>
        <translation>Options: parameters</translation>
    </message>
    <message>
        <source>Options: suivi des connexions</source>
        <translation>Options: tracking the connections</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Affiche l&apos;aide</source>
        <translation>Shows the help</translation>
    </message>
    <message>
        <source>Fermer la fenêtre</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>CONNEXIONS F.A.I</source>
        <translation>ISP CONNECTIONS</translation>
    </message>
    <message>
        <source>Nom de la connexion:</source>
        <translation>Connection name:</translation>
    </message>
    <message>
        <source>Liste des connexions</source>
        <translation>List of the connections</translation>
    </message>
    <message>
        <source>Utilisateur:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Nom d&apos;utilisateur de la connexion</source>
        <translation>The connection&apos;s user name</translation>
    </message>
    <message>
        <source>Mot de passe:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Mot de passe de l&apos;utilisateur</source>
        <translation>The user&apos;s password</translation>
    </message>
    <message>
        <source>Le nom et le mot de passe enregistrés se changent dans les propriétés de la connexion (bouton « Afficher la fenêtre des propriétés de connexion »).</source>
        <translation>The saved name and password are changed in the connection&apos;s properties (button &quot;Show the connection properties window&quot;).</translation>
    </message>
    <message>
        <source>Modifiables dans les propriétés de connexion (bouton plus bas).</source>
        <translation>Changed in the connection properties (button below).</translation>
    </message>
    <message>
        <source>Temps total de connexion:</source>
        <translation>Total connection time:</translation>
    </message>
    <message>
        <source>Défini</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Temps total de connexion défini</source>
        <translation>Total connection time set</translation>
    </message>
    <message>
        <source>Temps de connexion: HEURE</source>
        <translation>Connection time: HOURS</translation>
    </message>
    <message>
        <source>Temps de connexion: MINUTE</source>
        <translation>Connection time: MINUTES</translation>
    </message>
    <message>
        <source>Illimité</source>
        <translation>Unlimited</translation>
    </message>
    <message>
        <source>Temps total de connexion illimité</source>
        <translation>Unlimited total connection time</translation>
    </message>
    <message>
        <source>Réinitialiser le temps le</source>
        <translation>Reset the time on day</translation>
    </message>
    <message>
        <source>Réinitialisation du temps</source>
        <translation>Time reset</translation>
    </message>
    <message>
        <source>du mois</source>
        <translation>of the month</translation>
    </message>
    <message>
        <source>Page de démarrage:</source>
        <translation>Start page:</translation>
    </message>
    <message>
        <source>Page de démarrage de la connexion</source>
        <translation>The connection&apos;s start page</translation>
    </message>
    <message>
        <source>Afficher la fenêtre des propriétés de &amp;connexion</source>
        <translation>Show the &amp;connection properties window</translation>
    </message>
    <message>
        <source>Afficher la fenêtre des propriétés de connexion</source>
        <translation>Show the connection properties window</translation>
    </message>
    <message>
        <source>Forfait…</source>
        <translation>Plan…</translation>
    </message>
    <message>
        <source>Période, volume total et correction de la consommation</source>
        <translation>Period, total volume and correction of the usage</translation>
    </message>
    <message>
        <source>&amp;Enregistrer les paramètres de la connexion</source>
        <translation>&amp;Save the connection&apos;s parameters</translation>
    </message>
    <message>
        <source>Enregistrer le temps de connexion total</source>
        <translation>Save the total connection time</translation>
    </message>
    <message>
        <source>PARAMETRES</source>
        <translation>PARAMETERS</translation>
    </message>
    <message>
        <source>Langue :</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Langue de l&apos;interface (Automatique : celle du bureau), appliquée au prochain démarrage du programme</source>
        <translation>The interface&apos;s language (Automatic: the desktop&apos;s), applied at the program&apos;s next start</translation>
    </message>
    <message>
        <source>Avertir que le temps de connexion va être dépassé</source>
        <translation>Warn before the connection time runs out</translation>
    </message>
    <message>
        <source>Lancer le programme au démarrage de l&apos;ordinateur</source>
        <translation>Start the program with the computer</translation>
    </message>
    <message>
        <source>Enregistrer les connexions dans un journal</source>
        <translation>Keep the connections in a journal</translation>
    </message>
    <message>
        <source>Temps avant le dépassement</source>
        <translation>Time before it runs out</translation>
    </message>
    <message>
        <source>minute(s) avant</source>
        <translation>minute(s) before</translation>
    </message>
    <message>
        <source>( Cette option n&apos;est valide que pour les connexions dont le temps total est défini et non pas illimité)</source>
        <translation>( This option only holds for the connections whose total time is set, not unlimited )</translation>
    </message>
    <message>
        <source>( Les 2 options ci-dessous ne sont effectives qu&apos;au prochain démarrage du programme. )</source>
        <translation>( The 2 options below only take effect at the program&apos;s next start. )</translation>
    </message>
    <message>
        <source>Position du programme au démarrage:</source>
        <translation>Position of the program at start:</translation>
    </message>
    <message>
        <source>Afficher</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Affichage du compteur</source>
        <translation>The counter&apos;s place</translation>
    </message>
    <message>
        <source>Alertes (%) :</source>
        <translation>Alerts (%):</translation>
    </message>
    <message>
        <source>Alertes en pourcentage du forfait</source>
        <translation>Alerts as percentages of the plan</translation>
    </message>
    <message>
        <source>Pourcentages du temps ou du volume total, séparés par des virgules (par défaut 80,100)</source>
        <translation>Percentages of the total time or volume, separated by commas (by default 80,100)</translation>
    </message>
    <message>
        <source>Unités :</source>
        <translation>Units:</translation>
    </message>
    <message>
        <source>Unités des volumes</source>
        <translation>Units of the volumes</translation>
    </message>
    <message>
        <source>Ko, Mo, Go (1024)</source>
        <translation>KB, MB, GB (1024)</translation>
    </message>
    <message>
        <source>kB, MB, GB (1000)</source>
        <translation>kB, MB, GB (1000)</translation>
    </message>
    <message>
        <source>Enregistrer les &amp;paramètres</source>
        <translation>Save the &amp;parameters</translation>
    </message>
    <message>
        <source>Enregistrer le temps</source>
        <translation>Save the time</translation>
    </message>
    <message>
        <source>SUIVI</source>
        <translation>TRACKING</translation>
    </message>
    <message>
        <source>Compter les connexions ouvertes hors du programme</source>
        <translation>Count the connections opened outside the program</translation>
    </message>
    <message>
        <source>Afficher les notifications sur le bureau</source>
        <translation>Show notifications on the desktop</translation>
    </message>
    <message>
        <source>Raccrocher à la fin du temps de connexion total</source>
        <translation>Hang up at the end of the total connection time</translation>
    </message>
    <message>
        <source>Afficher l&apos;icône dans la zone de notification</source>
        <translation>Show the icon in the notification area</translation>
    </message>
    <message>
        <source>( Même quand le bureau ou une autre application ouvre la ligne. )</source>
        <translation>( Even when the desktop or another application opens the line. )</translation>
    </message>
    <message>
        <source>( Avertissement, fin du temps, connexion prise en compte ou coupée, réinitialisation. )</source>
        <translation>( Warning, end of the time, connection counted or cut, reset. )</translation>
    </message>
    <message>
        <source>( Seulement si le temps total est défini ; une notification prévient une minute avant. )</source>
        <translation>( Only when the total time is set; a notification warns a minute before. )</translation>
    </message>
    <message>
        <source>( Un clic sur l&apos;icône affiche ou cache le compteur. )</source>
        <translation>( A click on the icon shows or hides the counter. )</translation>
    </message>
    <message>
        <source>Enregistrer les paramètres de suivi</source>
        <translation>Save the tracking settings</translation>
    </message>
    <message>
        <source>Cliquez sur le bouton &lt;Afficher la fenêtre des propriétés de connexion&gt; pour modifier la connexion.</source>
        <translation>Click the button &lt;Show the connection properties window&gt; to change the connection.</translation>
    </message>
    <message>
        <source>Le nom d&apos;utilisateur pour la connexion selectionnée n&apos;a pas été défini.</source>
        <translation>The user name of the chosen connection has not been set.</translation>
    </message>
    <message>
        <source>Le mot de passe pour la connexion selectionnée n&apos;a pas été défini.</source>
        <translation>The password of the chosen connection has not been set.</translation>
    </message>
    <message>
        <source>La page de démarrage pour la connexion selectionnée n&apos;a pas été défini.</source>
        <translation>The start page of the chosen connection has not been set.</translation>
    </message>
    <message>
        <source>La page de démarrage de la connexion est une adresse incorrecte.</source>
        <translation>The connection&apos;s start page is not a valid address.</translation>
    </message>
    <message>
        <source>Le jour de réinitialisation de temps de la connexion selectionnée n&apos;a pas été défini.</source>
        <translation>The time reset day of the chosen connection has not been set.</translation>
    </message>
    <message>
        <source>Vous devez définir un temps de connexion total.</source>
        <translation>You must set a total connection time.</translation>
    </message>
    <message>
        <source>Le temps déjà connecté est supérieur au temps total de connexion choisi.</source>
        <translation>The time already connected is over the chosen total connection time.</translation>
    </message>
    <message>
        <source>Êtes-vous sûr(e) de vouloir modifier le temps de connexion total ?</source>
        <translation>Are you sure you want to change the total connection time?</translation>
    </message>
    <message>
        <source>(le temps déjà connecté ne sera pas modifié)</source>
        <translation>(the time already connected will not be changed)</translation>
    </message>
    <message>
        <source>Les paramètres de la connexion &lt;%1&gt; n&apos;ont pas pu être enregistrés dans le fichier:</source>
        <translation>The parameters of the connection &lt;%1&gt; could not be saved in the file:</translation>
    </message>
    <message>
        <source>Les alertes sont des pourcentages de 1 à 100 séparés par des virgules (par exemple 80,100).</source>
        <translation>The alerts are percentages from 1 to 100 separated by commas (for example 80,100).</translation>
    </message>
    <message>
        <source>Les paramètres ont été enregistrés.</source>
        <translation>The parameters were saved.</translation>
    </message>
    <message>
        <source>La langue choisie s&apos;appliquera au prochain démarrage du programme.</source>
        <translation>The chosen language will apply at the program&apos;s next start.</translation>
    </message>
    <message>
        <source>Les paramètres n&apos;ont pas pu être enregistrés dans les fichiers:</source>
        <translation>The parameters could not be saved in the files:</translation>
    </message>
    <message>
        <source>Les paramètres n&apos;ont pas pu être enregistrés dans le fichier:</source>
        <translation>The parameters could not be saved in the file:</translation>
    </message>
    <message>
        <source>Le forfait n&apos;a pas pu être enregistré dans le fichier:</source>
        <translation>The plan could not be saved in the file:</translation>
    </message>
    <message>
        <source>Vérifiez que le dossier est accessible en écriture.</source>
        <translation>Check that the folder can be written.</translation>
    </message>
</context>
<context>
    <name>chronelle::frmStatistiques</name>
    <message>
        <source>1 jour</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>%1 jours</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>Statistiques</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Le journal des connexions dépasse sa taille limite (1 Go) et n&apos;a pas été lu:</source>
        <translation>The connection log is over its size limit (1 GB) and was not read:</translation>
    </message>
    <message>
        <source>Les statistiques ne comptent donc aucune connexion. À la prochaine déconnexion ou au prochain démarrage, le programme le met de côté sous le nom &quot;journal.txt.endommage&quot; et commence un nouveau journal.</source>
        <translation>So the statistics count no connection. At the next disconnection or the next start, the program sets it aside under the name &quot;journal.txt.endommage&quot; and starts a new log.</translation>
    </message>
    <message>
        <source>&amp;Connexion :</source>
        <translation>Co&amp;nnection:</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>&amp;Période :</source>
        <translation>&amp;Period:</translation>
    </message>
    <message>
        <source>Période</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Totaux de la période</source>
        <translation>Totals for the period</translation>
    </message>
    <message>
        <source>Temps utilisé</source>
        <translation>Time used</translation>
    </message>
    <message>
        <source>Nombre de connexions</source>
        <translation>Number of connections</translation>
    </message>
    <message>
        <source>Durée moyenne</source>
        <translation>Average duration</translation>
    </message>
    <message>
        <source>Connexion la plus longue</source>
        <translation>Longest connection</translation>
    </message>
    <message>
        <source>Forfait</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Temps restant</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>Rythme régulier</source>
        <translation>Even pace</translation>
    </message>
    <message>
        <source>Budget par jour</source>
        <translation>Budget per day</translation>
    </message>
    <message>
        <source>Données reçues</source>
        <translation>Data received</translation>
    </message>
    <message>
        <source>Données envoyées</source>
        <translation>Data sent</translation>
    </message>
    <message>
        <source>Volume : rythme régulier</source>
        <translation>Volume: even pace</translation>
    </message>
    <message>
        <source>Prévision</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>Lignes illisibles du journal</source>
        <translation>Unreadable log lines</translation>
    </message>
    <message>
        <source>Temps par jour</source>
        <translation>Time per day</translation>
    </message>
    <message>
        <source>Corrections de la consommation</source>
        <translation>Usage corrections</translation>
    </message>
    <message>
        <source>&amp;Douze derniers mois :</source>
        <translation>Last twelve &amp;months:</translation>
    </message>
    <message>
        <source>Douze derniers mois</source>
        <translation>Last twelve months</translation>
    </message>
    <message>
        <source>Exporter en C&amp;SV...</source>
        <translation>Export to C&amp;SV...</translation>
    </message>
    <message>
        <source>Exporter en CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>Enregistrer le tableau des jours de la période</source>
        <translation>Save the table of the period&apos;s days</translation>
    </message>
    <message>
        <source>Exporter l&apos;&amp;image...</source>
        <translation>Export the &amp;image...</translation>
    </message>
    <message>
        <source>Exporter l&apos;image</source>
        <translation>Export the image</translation>
    </message>
    <message>
        <source>Enregistrer le graphique en image PNG</source>
        <translation>Save the chart as a PNG image</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dépassement :</source>
        <translation>Overrun:</translation>
    </message>
    <message>
        <source>Temps restant :</source>
        <translation>Time left:</translation>
    </message>
    <message>
        <source>Dépassement</source>
        <translation>Overrun</translation>
    </message>
    <message>
        <source> par jour</source>
        <translation> per day</translation>
    </message>
    <message>
        <source>%1 sur %2</source>
        <translation>%1 over %2</translation>
    </message>
    <message>
        <source> (%1 connexion sur %2)</source>
        <translation> (%1 connection of %2)</translation>
    </message>
    <message>
        <source> (%1 connexions sur %2)</source>
        <translation> (%1 connections of %2)</translation>
    </message>
    <message>
        <source>Jour</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Rythme régulier du forfait</source>
        <translation>Even pace of the plan</translation>
    </message>
    <message>
        <source>Volume par jour</source>
        <translation>Volume per day</translation>
    </message>
    <message>
        <source>Rythme régulier du volume</source>
        <translation>Even pace of the volume</translation>
    </message>
    <message>
        <source>Mois</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier:</source>
        <translation>Cannot save the file:</translation>
    </message>
    <message>
        <source>Cause: %1.</source>
        <translation>Cause: %1.</translation>
    </message>
    <message>
        <source>Exporter le tableau des jours</source>
        <translation>Export the table of days</translation>
    </message>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Fichier enregistré : %1</source>
        <translation>File saved: %1</translation>
    </message>
    <message>
        <source>Exporter le graphique</source>
        <translation>Export the chart</translation>
    </message>
    <message>
        <source>Images PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>%1 : %2 – %3</source>
        <translation>%1: %2 – %3</translation>
    </message>
    <message>
        <source>%1 :</source>
        <comment>a figure&apos;s caption</comment>
        <translation>%1:</translation>
    </message>
</context>
</TS>
