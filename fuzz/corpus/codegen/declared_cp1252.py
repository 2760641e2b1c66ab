#!/usr/bin/env python3
# -*- coding: cp1252 -*-
"""Café €."""
from PyQt6.QtWidgets import QDialog

class Café(QDialog):
    def accept(self):
        print("€")
