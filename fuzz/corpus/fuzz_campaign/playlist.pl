<?xml version="1.0" ?>
<playlist>
	<song norot="1">intro.ogg</song>
	<song>music_action1.ogg</song>
	<song>music_action2.ogg</song>
	<song norot="1">music_hub.ogg</song>
</playlist>
