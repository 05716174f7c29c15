<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Charger la sélection</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Charger la sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce bouton charge les zones sélectionnées qui ont été enregistrées dans un fichier (&lt;b&gt;.palvo&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Enregistrer la sélection</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer la sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce bouton enregistre les zones sélectionnées dans un fichier au format &lt;b&gt;.palvo&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Sélection rapide</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection rapide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cet outil sélectionne un objet en analysant les couleurs des pixels voisins. Peignez avec ce pinceau sur l'image : la sélection s'étend en détectant les contours et en remplissant les zones.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cet outil permet de modifier ou de supprimer une sélection. Le raccourci clavier est &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pinceau d'historique</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau d'historique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cet outil rétablit l'état d'origine de la zone.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Texture&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Utilisez l'onglet &lt;b&gt;Texture&lt;/b&gt; pour appliquer une nouvelle texture à l'objet. Pour sélectionner une texture, double-cliquez avec le bouton gauche de la souris sur la case contenant un motif. La &lt;b&gt;Bibliothèque de textures&lt;/b&gt; s'ouvre.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Utilisez l'onglet &lt;b&gt;Couleur&lt;/b&gt; si vous voulez seulement changer la couleur de l'objet. Sélectionnez une couleur et cliquez sur le bouton Exécuter.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Palette de couleurs&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pour sélectionner une couleur dans la palette de couleurs, cliquez avec le bouton gauche sur n'importe quelle couleur de la palette. Vous pouvez aussi prélever une couleur dans l'image d'origine : cliquez avec le bouton gauche sur n'importe quel point de l'image d'origine en maintenant la touche Ctrl enfoncée (ou Cmd sur Mac).&lt;br&gt;La couleur sélectionnée s'affiche dans le rectangle de couleur à droite. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleurs personnalisées&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Vous pouvez enregistrer ici vos couleurs préférées. Pour enregistrer une couleur, faites-la glisser du rectangle de couleur vers n'importe quelle case de la palette (même si la case est déjà occupée).&lt;br&gt;Pour sélectionner une couleur dans la mini-palette, cliquez dessus avec le bouton gauche de la souris. Pour supprimer une couleur, cliquez dessus avec le bouton droit.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleur sélectionnée&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cette case affiche la couleur sélectionnée. Cliquez sur le bouton Exécuter (dans le menu du haut) pour appliquer la nouvelle couleur à la zone sélectionnée.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Profondeur</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Déformation</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Réglages par défaut&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce bouton rétablit les valeurs par défaut des paramètres.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Réglages par défaut</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Choisir la gomme</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>E&amp;xécuter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Aide...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>Site web de NURVO</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>À propos de NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Page d'accueil de %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine permet de modifier la surface d'un objet de façon réaliste. Le programme applique une texture en conservant le volume de l'objet et en suivant ses plis et ses froissements. Le nouveau motif paraît parfaitement naturel et change votre regard sur les choses. &lt;br&gt;Vous pouvez appliquer de nouvelles textures à la zone sélectionnée (onglet &lt;b&gt;Texture&lt;/b&gt;) ou la recolorer (onglet &lt;b&gt;Couleur&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre définit l'angle de rotation de la texture. Une valeur négative fait pivoter la texture dans le sens inverse des aiguilles d'une montre, une valeur positive dans le sens des aiguilles d'une montre. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Échelle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre définit l'échelle du motif. Par défaut, l'échelle est de 100 %. Si vous diminuez la valeur du paramètre, le motif devient plus petit sur la texture ; si vous l'augmentez, le motif occupe plus de place sur la texture.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Changer la couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre permet de changer la couleur de la texture sélectionnée. &lt;br&gt;Lorsque la case est cochée, vous pouvez cliquer sur la pastille de couleur et sélectionner une nouvelle couleur pour la texture. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Changer la couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pour changer la couleur de la texture sélectionnée, cochez la case à côté de la pastille de couleur, puis cliquez sur la pastille et sélectionnez une couleur. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélectionner une texture&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Double-cliquez avec le bouton gauche de la souris sur le carré contenant une texture pour ouvrir la &lt;b&gt;Bibliothèque de textures&lt;/b&gt;. Choisissez un groupe dans l'arborescence des groupes et sélectionnez la texture voulue d'un double-clic gauche. &lt;br&gt;Vous pouvez aussi créer votre propre texture. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Source de lumière&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Utilisez le repère sur la sphère pour indiquer la position probable de la source de lumière au moment de la prise de vue. La position de la source de lumière influe sur la façon dont la texture épouse l'objet. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Luminosité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre permet d'éclaircir ou d'assombrir la zone sélectionnée. La valeur par défaut est 100. Plus la valeur est élevée, plus l'image est lumineuse. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Profondeur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre influe sur la quantité d'ombre et de lumière dans l'image. À 0, les ombres, les plis et les dégradés sont ignorés : l'objet paraît plat. Plus la valeur est élevée, plus les hautes lumières et les ombres sont marquées et plus l'image paraît profonde. Toutefois, si la valeur est trop élevée, certaines parties peuvent être surexposées ou sous-exposées. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Déformation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre définit le niveau de déformation de la texture. À 0, la texture n'est pas déformée du tout ; plus la valeur est élevée, plus la texture est déformée.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine permet de modifier la surface d'un objet. &lt;br&gt;Vous pouvez appliquer de nouvelles textures à la zone sélectionnée (onglet &lt;b&gt;Texture&lt;/b&gt;) ou la recolorer (onglet &lt;b&gt;Couleur&lt;/b&gt;). &lt;br&gt;Sélectionnez un objet avec n'importe quel outil de sélection.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Réglages de l'outil</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Impossible d'ouvrir la bibliothèque de textures.</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>Aucune sélection à enregistrer.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Type de données du masque de sélection non valide.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Erreur d'écriture du fichier :
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Erreur de lecture du fichier :
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>Le fichier n'est pas une image en niveaux de gris :
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>Le fichier n’existe plus.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Sélection rectangulaire</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Sélection elliptique</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Sélection à main levée</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Sélection polygonale</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Outil Main</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Outil Zoom</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection rectangulaire&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser le pointeur sur l'image pour sélectionner une zone rectangulaire. Maintenez le bouton gauche de la souris enfoncé sur le bouton de sélection pour choisir une autre forme. Le raccourci clavier &lt;b&gt;V&lt;/b&gt; passe à la forme de sélection suivante.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection elliptique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser le pointeur sur l'image pour sélectionner une zone elliptique. Maintenez le bouton gauche de la souris enfoncé sur le bouton de sélection pour choisir une autre forme. Le raccourci clavier &lt;b&gt;V&lt;/b&gt; passe à la forme de sélection suivante.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection à main levée&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tracez le contour de la zone à main levée en maintenant le bouton gauche de la souris enfoncé. Le raccourci clavier &lt;b&gt;V&lt;/b&gt; passe à la forme de sélection suivante.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection polygonale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez point par point pour délimiter la zone par des segments de droite. Le raccourci clavier &lt;b&gt;V&lt;/b&gt; passe à la forme de sélection suivante.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Outil Main&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser l'image pour voir les parties hors de la vue. Un double-clic sur le bouton ajuste l'image à la fenêtre. Le raccourci clavier est &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Outil Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur l'image pour effectuer un zoom avant, ou cliquez en maintenant la touche &lt;b&gt;Alt&lt;/b&gt; enfoncée pour effectuer un zoom arrière. Tracez un cadre pour ajuster cette partie de l'image à la fenêtre. Un double-clic sur le bouton affiche l'image à 100 %. Le raccourci clavier est &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos du programme</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Enregistrer l'image</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Imprimer l'image</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Sélection rapide</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Outil de sélection suivant</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Choisir la gomme</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Désélectionner</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverser la sélection</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pinceau d'historique</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Outil Main</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Outil Zoom</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>Aucun navigateur web n’a pu être lancé pour afficher %1.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>Impossible de créer le document</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Impossible de créer les données Lab</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Erreur lors du chargement du fichier</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Image d'origine</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Traitement</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrompre le traitement de l'image ?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>Aucune sélection...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Sélectionnez un calque à recouvrir...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>Le calque ne correspond pas à l'image source...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>Aucune image source n'est chargée...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>Aucune image de texture n'est sélectionnée...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>Mémoire insuffisante pour recouvrir la sélection...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Échelle de l'interface</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Thème de l'interface</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Échelle initiale</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la vue</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Zone sélectionnée</translation>
    </message>
    <message>
        <source>"Marching ants"</source>
        <translation>« Pointillés animés »</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Remplie de couleur</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panneau d'aide</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sous le panneau des réglages</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sous la fenêtre d'image</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Utiliser la boîte de dialogue du système</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Verrouiller le panneau de commande</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>Nouvelle</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Soustraire</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Intersection</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nouvelle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lors de la création d'une nouvelle sélection, la sélection précédente disparaît.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajouter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La zone sélectionnée est agrandie par l'ajout de nouveaux fragments.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Soustraire&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce mode permet de retirer une partie de la sélection.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intersection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce mode permet de ne conserver que la zone d'intersection des sélections.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Contour progressif</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contour progressif&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce paramètre permet d'adoucir les bords de la sélection.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lissage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cette case permet de lisser les bords crénelés de la sélection. Activez cette option &lt;i&gt;avant&lt;/i&gt; de créer une sélection !</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>À partir du centre</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;À partir du centre&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cette case permet de créer une sélection (rectangle ou ellipse) dont le point de départ, sous le curseur, est le centre. Sinon, les sélections sont créées à partir d'un coin.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Style&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Vous pouvez indiquer une taille de sélection (pour &lt;strong&gt;Taille fixe&lt;/strong&gt; et &lt;strong&gt;Proportions fixes&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Proportions fixes</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Taille fixe</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Largeur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saisissez la largeur de la sélection.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hauteur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saisissez la hauteur de la sélection.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensité, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le degré de restauration de l'état d'origine. Avec des valeurs faibles, la restauration est moindre et le mélange avec l'effet plus important ; à 100 %, l'image d'origine est restaurée plus complètement.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Sélectionnez un seul calque pixellisé à restaurer.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>Aucune image d'origine à partir de laquelle restaurer.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Les données de calque vides ne sont pas admises</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>La taille de l'image doit être d'au moins 50x50 px.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>Nouvelle</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Soustraire</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Dureté</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> Par défaut</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Taille&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définit le diamètre du pinceau en pixels.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureté&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définit la netteté du bord du pinceau. Plus la valeur est faible, plus le bord est doux.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Par défaut&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le bouton pour rétablir les paramètres par défaut.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Édition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez une commande : que faire de la sélection.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nouvelle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dans ce mode, une nouvelle sélection est créée. Les zones déjà sélectionnées de l'image sont désélectionnées.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajouter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La zone sélectionnée est agrandie par l'ajout de nouveaux fragments.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Soustraire&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce mode permet de retirer une partie de la sélection.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolérance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Plus la valeur de ce paramètre est élevée, plus la zone sélectionnée comprend de couleurs. À 0, le pinceau ne sélectionne que les zones où il est appliqué.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Bibliothèque de textures</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Revenir au panneau des paramètres</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Charger une texture personnelle</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Animaux</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Tissu</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Métal</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>Galets</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Pierre</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Bois</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>Vous n’êtes pas autorisé à ouvrir ce fichier.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Le fichier est en lecture seule.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>Impossible d’écrire dans ce dossier.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>Impossible d’écrire dans ce dossier : le disque est en lecture seule.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Le fichier n’existe pas.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Le dossier n’existe pas.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Ceci est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>Il n’y a plus de place sur le disque.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>Le disque n’a pas pu être lu.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>Le disque n’a pas pu être écrit.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>Le nom du fichier est trop long.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>Le fichier n’est pas une image dans un format que ce programme peut ouvrir.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Le fichier est endommagé.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Le fichier n’a pas pu être écrit.</translation>
    </message>
</context>
</TS>
